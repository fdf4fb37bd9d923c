#pragma once

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_ini.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/update-client/ambiente_atualizacao.h"
#include "updater/instalacao.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <unistd.h>

// An installation for the updater's tests: the storage root, an installed client (the companion program's
// older release), the next release's installer as a validated package and its manifest, and the script that
// tells the companion installer what to do. The recovery store starts empty, as nothing filled it yet;
// GuardarInstalacaoInicial keeps the older release's installer there as a fresh installation does, and
// InstalarPeloInstaladorDaVersao makes that installation with the Linux release installer itself.
class TCenarioInstalacao final
{
public:
    static inline const QString CProduto = QStringLiteral("quelvora-erp-desktop");
    static inline const QString CAntigo = QStringLiteral(QUELVORA_AUXILIAR_ANTIGO);
    static inline const QString CNovo = QStringLiteral(QUELVORA_AUXILIAR_NOVO);

    // The companions are built for this machine, whose executable header names its architecture.
    static constexpr TAtualizacaoArquitetura CArquitetura = ArquiteturaDestaCompilacao();

    TCenarioInstalacao()
        : FSalvo({"QUELVORA_ROTEIRO_INSTALADOR", "QUELVORA_REGISTRO"})
    {
        QVERIFY(QDir().mkpath(PastaInstalacao()));
        QVERIFY(QDir().mkpath(Ambiente.Pasta(QStringLiteral("pacotes"))));
        QVERIFY(QFile::copy(CAntigo, ExecutavelInstalado()));
        QVERIFY(QFile::copy(CNovo, Pacote()));
        qputenv("QUELVORA_ROTEIRO_INSTALADOR", QFile::encodeName(ArquivoRoteiro()));
        Roteiro(QStringLiteral("DESTINO"), ExecutavelInstalado());
        Roteiro(QStringLiteral("REGISTRO"), ArquivoRegistro());
        Configuracao = TAtualizacaoInstalacaoConfiguracao::Create(
            CProduto, TAtualizacaoCanal::caEstavel, ExecutavelInstalado(), Identidade(), CArquitetura);
    }

    // What the older release's installation left in the recovery store.
    void GuardarInstalacaoInicial() { GuardarInstaladorDaInstalacao(Configuracao.Recuperacao, CAntigo); }

    // The machine registry's installation folder, read by the Linux release installer.
    void ApontarPastaInstalacao(const QString &APasta)
    {
        const QString registro = Ambiente.Pasta(QStringLiteral("registro.ini"));
        qputenv("QUELVORA_REGISTRO", QFile::encodeName(registro));
        TArquivoIni ini;
        ini.EscreverTexto(QStringLiteral("Software\\Quelvora\\Desktop"), QStringLiteral("PastaInstalacao"),
                          APasta);
        EscreverArquivoAtomico(registro, ini.ParaBytes());
    }

    // The machine's policy naming the stable channel, root's as the release installer leaves it: the elevated
    // executor installs only from the channel it names.
    void EscreverPoliticaDaMaquina()
    {
        const QString produto = Raiz.Caminho(QStringLiteral("Quelvora/Atualizacao/") + CProduto);
        QVERIFY(QDir().mkpath(produto));
        EscreverArquivoAtomico(produto + QStringLiteral("/politica.ini"),
                               "[ATUALIZACAO]\r\nCANAL=estavel\r\n", {}, 0644);
    }

    // The older release installed by a person running its Linux release package (the release installer
    // carrying the companion), with no switch: a fresh installation. Answers the package.
    QString InstalarPeloInstaladorDaVersao()
    {
        const QString pacote = Ambiente.Pasta(QStringLiteral("Quelvora.ERP.Instalador-0.2.0.3"));
        QProcess montagem;
        montagem.start(QStringLiteral(QUELVORA_INSTALADOR_LINUX),
                       {QStringLiteral("--montar-pacote"), CAntigo, pacote});
        if (!montagem.waitForFinished(60000) || montagem.exitCode() != 0)
            return {};
        ApontarPastaInstalacao(PastaInstalacao());
        QFile::remove(ExecutavelInstalado());
        QProcess instalacao;
        instalacao.start(pacote, {QStringLiteral("/LOG=") + Ambiente.Pasta(QStringLiteral("inicial.log"))});
        if (!instalacao.waitForFinished(60000) || instalacao.exitStatus() != QProcess::NormalExit ||
            instalacao.exitCode() != 0)
            return {};
        return pacote;
    }

    static TAtualizacaoPacoteIdentidade Identidade()
    {
        return TAtualizacaoPacoteIdentidade::Create(QStringLiteral("Quelvora ERP"), QString(),
                                                    TAtualizacaoModalidade::amSemAssinatura);
    }

    // The manifest of one release of the companion.
    static TAtualizacaoManifesto Manifesto(const QString &AArquivo, const QString &AVersao, int ABuild)
    {
        QFile arquivo(AArquivo);
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray bytes = arquivo.readAll();
        TAtualizacaoManifesto manifesto;
        manifesto.Formato = 1;
        manifesto.Produto = CProduto;
        manifesto.Canal = TAtualizacaoCanal::caEstavel;
        manifesto.Sistema = QStringLiteral("windows");
        manifesto.Arquitetura = CArquitetura;
        manifesto.VersaoPublica = AVersao;
        manifesto.Build = ABuild;
        manifesto.Pacote.TamanhoBytes = bytes.size();
        manifesto.Pacote.Sha256 =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        return manifesto;
    }
    static TAtualizacaoManifesto ManifestoNovo() { return Manifesto(CNovo, QStringLiteral("0.2.1"), 4); }

    void Roteiro(const QString &AChave, const QString &AValor)
    {
        FRoteiro.EscreverTexto(QStringLiteral("ROTEIRO"), AChave, AValor);
        EscreverArquivoAtomico(ArquivoRoteiro(), FRoteiro.ParaBytes());
    }

    QString PastaInstalacao() const { return Ambiente.Pasta(QStringLiteral("instalacao")); }
    QString ExecutavelInstalado() const { return PastaInstalacao() + QStringLiteral("/Quelvora.ERP"); }
    QString Pacote() const { return Ambiente.Pasta(QStringLiteral("pacotes/instalador-0.2.1.4")); }
    QString ArquivoRoteiro() const { return Ambiente.Pasta(QStringLiteral("roteiro.ini")); }
    QString ArquivoRegistro() const { return Ambiente.Pasta(QStringLiteral("registro.txt")); }
    QString PastaExecucao() const
    {
        return Raiz.Caminho(QStringLiteral("Quelvora/Atualizacao/") + CProduto + QStringLiteral("/estavel"));
    }
    QString PastaRecuperacao() const
    {
        return Raiz.Caminho(QStringLiteral("Quelvora/Atualizacao/") + CProduto +
                            QStringLiteral("/recuperacao"));
    }

    // What the companion installer recorded, one line per argument, its working folder first.
    QStringList Registro() const
    {
        QFile arquivo(ArquivoRegistro());
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // "SHA256" and "CODIGO" of "falha.ini", or empty texts when there is none.
    std::pair<QString, QString> Falha() const
    {
        QFile arquivo(PastaExecucao() + QStringLiteral("/falha.ini"));
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        const TArquivoIni ini = TArquivoIni::DeBytes(arquivo.readAll());
        return {ini.LerTexto(QStringLiteral("PACOTE"), QStringLiteral("SHA256")),
                ini.LerTexto(QStringLiteral("PACOTE"), QStringLiteral("CODIGO"))};
    }

    // The file's bytes; empty when it does not exist (yet).
    static QByteArray Conteudo(const QString &AArquivo)
    {
        QFile arquivo(AArquivo);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }

    // "nobody": a user other than the test's.
    static constexpr uid_t COutroUsuario = 65534;

    // Gives ACaminho and everything below it, links themselves included, to COutroUsuario (root only).
    static void EntregarAOutroUsuario(const QString &ACaminho)
    {
        QStringList caminhos{ACaminho};
        QDirIterator abaixo(ACaminho, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        while (abaixo.hasNext())
            caminhos.append(abaixo.next());
        for (const QString &caminho : std::as_const(caminhos))
            QCOMPARE(::lchown(QFile::encodeName(caminho).constData(), COutroUsuario, COutroUsuario), 0);
    }

    // How the updater refuses a folder or a file it cannot trust.
    static QString PastaRecusada(const QString &APasta, const QString &AMotivo)
    {
        return QStringLiteral("A pasta \"") + APasta + QStringLiteral("\" não é confiável: ") + AMotivo +
               QStringLiteral(". Peça ao administrador do computador que a remova ou corrija o dono e as "
                              "permissões, e tente novamente.");
    }
    static QString ArquivoRecusado(const QString &AArquivo, const QString &AMotivo)
    {
        return QStringLiteral("O arquivo \"") + AArquivo + QStringLiteral("\" não é confiável: ") + AMotivo +
               QStringLiteral(". Peça ao administrador do computador que o remova e tente novamente.");
    }

    TAmbienteAtualizacao Ambiente;
    TRaizDadosComuns Raiz;
    TAtualizacaoInstalacaoConfiguracao Configuracao;

private:
    TAmbienteSalvo FSalvo;
    TArquivoIni FRoteiro;
};
