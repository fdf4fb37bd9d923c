#pragma once

// What a benchmark that stands for the program on the API simulator sets up before it times anything: the
// screen the screens are made for, folders of its own, and the session logged in.
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// For this process and the children it starts (they inherit the variables): the offscreen platform with a
// screen of 1366 x 768 (its own is 800 x 800, and a top-level window keeps within its screen), no idle wait
// before a paint (so each side is timed to the paint that follows its work), and the program's folders and
// machine registry inside APasta. Answers false when the screen's file cannot be written.
inline bool PrepararAmbienteBancada(const QTemporaryDir &APasta)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile tela(APasta.filePath(QStringLiteral("tela.json")));
        if (!tela.open(QIODevice::WriteOnly) ||
            tela.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return false;
        tela.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(tela.fileName()));
    }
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

// The program's session on the simulator at AOrigem, logged in as its administrator in its first company
// and unit.
inline TSessaoGerenciador *EntrarNoSimuladorDaBancada(const std::string &AOrigem)
{
    CriarSessaoGerenciador(
        TConfiguracaoDesktop::Carregar({QStringLiteral("--api-local=") + QString::fromStdString(AOrigem)}),
        TPlataformaIdentidadeAplicacao::Create(QStringLiteral("quelvora-erp-desktop"),
                                               QStringLiteral("0.2.0"), 3));
    TSessaoGerenciador *sessao = SessaoGerenciador();
    sessao->Autenticar(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("BANCADA"));
    const TSelecaoEmpresaUnidadeOpcoes opcoes = sessao->ListarAcessoEContextos();
    sessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
    return sessao;
}
