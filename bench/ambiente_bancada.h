#pragma once

// What a benchmark that stands for the program on the API simulator sets up before it times anything: the
// screen the screens are made for, folders of its own, and the session logged in.
#include "bench/tela_bancada.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// For this process and the children it starts (they inherit the variables): the screen of 1366 x 768
// (DefinirTelaBancada), no idle wait before a paint, and the program's folders and machine registry inside
// APasta. Answers false when the screen's file cannot be written.
inline bool PrepararAmbienteBancada(const QTemporaryDir &APasta)
{
    if (!DefinirTelaBancada(APasta.path()))
        return false;
    // A window asks the platform for its next paint, which the platform gives after an idle wait (5 ms by
    // default): a fixed delay that starts whenever either side first touched its window, so it would hide up
    // to 5 ms of either side's work and favour the one that touched it earlier. At zero each side is timed
    // to the paint that follows its work (this process and the children it starts alike).
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    for (const char *nome :
         {"LOCALAPPDATA", "ProgramData", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "QUELVORA_PASTA_BLOQUEIOS"}) {
        const QString caminho = APasta.filePath(QString::fromLatin1(nome));
        QDir().mkpath(caminho);
        QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(nome, QFile::encodeName(caminho));
    }
    qputenv("QUELVORA_REGISTRO", QFile::encodeName(APasta.filePath(QStringLiteral("registro.ini"))));
    return true;
}

// The program's session manager on the simulator at AOrigem, nobody logged in yet.
inline TSessaoGerenciador *CriarSessaoDaBancada(const QString &AOrigem)
{
    CriarSessaoGerenciador(TConfiguracaoDesktop::Carregar({QStringLiteral("--api-local=") + AOrigem}),
                           TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                                                  QStringLiteral("0.2.0"), 3));
    return SessaoGerenciador();
}

// ASessao logged in as the simulator's administrator in its first company and unit.
inline void EntrarComoAdministradorDaBancada(TSessaoGerenciador &ASessao)
{
    ASessao.Autenticar(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("BANCADA"));
    const TSelecaoEmpresaUnidadeOpcoes opcoes = ASessao.ListarAcessoEContextos();
    ASessao.SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
}

// The program's session on the simulator at AOrigem, logged in as its administrator.
inline TSessaoGerenciador *EntrarNoSimuladorDaBancada(const std::string &AOrigem)
{
    TSessaoGerenciador *sessao = CriarSessaoDaBancada(QString::fromStdString(AOrigem));
    EntrarComoAdministradorDaBancada(*sessao);
    return sessao;
}
