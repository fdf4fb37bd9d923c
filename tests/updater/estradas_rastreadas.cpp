// The client's roads for tst_caminhos_rastreados, each run under a trace of every path it opens. The test
// installs this program as "<program>/Quelvora.ERP" (with the updater beside it) by a release package, so the
// program's folder, the connections' folder and the update hand-off are those of an installation; the next
// release's package, which the update road installs, carries it too, one version newer. The road is the first
// argument:
// - "inicio <API origin>": the start-up road against the API simulator, logged in as "operador" through the
// login
//   dialog, the company and unit confirmed, ended by SIGTERM once the main window is shown;
// - "conexoes <central origin>": the saved connections listed and saved, the central address read, a login's
//   preference and the remembered destination saved, as the login dialog does;
// - "atualizacao": the update dialog against the simulator's download server (its folder in
//   QUELVORA_SIMULADOR_ATUALIZACOES): the check, the download and the hand-off to the installed updater.
// Any other command line (none: the first start; the updater's switches: the client reopened, which confirms
// the installed release's start) is the program's own start-up road, its dialogs answered as a person who
// cancels would, but under QUELVORA_ESTRADAS_SEM_CONFIRMAR, where the client the updater reopens after
// installing ("/OPERACAOATUALIZACAO=") ends at once without confirming, so the updater restores the previous
// release. Each road prints what it met on the standard error.
#include "apps/quelvora_erp/demonstracao_atualizacoes.h"
#include "framework/base/excecoes.h"
#include "framework/session/central.h"
#include "framework/session/conexoes.h"
#include "framework/session/conexoes_preferencias.h"
#include "framework/session/destino_local.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/operacao_remota.h"
#include "shell/atualizacao_form.h"
#include "shell/caminho_inicial.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tests/support/dialogos_roteirizados.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CUUIDAmbiente = u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s;

void Relatar(const QString &ATexto)
{
    std::fprintf(stderr, "%s\n", ATexto.toUtf8().constData());
}

// Runs one step of a road; a failure is told and the road goes on, so every path of the later steps is still
// traced.
template<typename TPasso>
void Passo(const QString &ANome, TPasso APasso)
{
    try {
        APasso();
        Relatar(ANome + u": feito"_s);
    } catch (const std::exception &) {
        Relatar(ANome + u": "_s + MensagemDaExcecao(std::current_exception()));
    }
}

void Clicar(QDialog *ADialogo, const QString &ATexto)
{
    for (TBotao *botao : ADialogo->findChildren<TBotao *>())
        if (botao->text() == ATexto)
            QTest::mouseClick(botao, Qt::LeftButton);
}

int Entrar(QDialog *ADialogo)
{
    ADialogo->show();
    auto *login = ADialogo->findChild<QLineEdit *>(u"edtLogin"_s);
    auto *senha = ADialogo->findChild<QLineEdit *>(u"edtSenha"_s);
    if (!login || !senha)
        return QDialog::Rejected;
    QTest::keyClicks(login, u"operador"_s);
    QTest::keyClicks(senha, u"operador123"_s);
    Clicar(ADialogo, u"Entrar"_s);
    return ADialogo->result();
}

int Continuar(QDialog *ADialogo)
{
    ADialogo->show();
    Clicar(ADialogo, u"Continuar"_s);
    return ADialogo->result();
}

int Inicio()
{
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal(Entrar);
    dialogos->ResponderModal(Continuar);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, qApp, [&vigia] {
        for (QWidget *janela : QApplication::topLevelWidgets())
            if (qobject_cast<TJanelaPrincipalForm *>(janela) && janela->isVisible()) {
                vigia.stop();
                std::raise(SIGTERM);
            }
    });
    vigia.start(20);
    const int codigo = ExecutarCaminhoInicial(TCaminhoInicialAmbiente::DoProcessoAtual());
    for (const TChamadaDialogo &chamada : dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro))
        Relatar(u"erro: "_s + chamada.Texto);
    return codigo;
}

int Conexoes(const QString &ACentral)
{
    Passo(u"listar as conexões"_s, [&] { TConexoes(QString()).Listar(ACentral); });
    Passo(u"ler a central"_s, [] { ObterURLCentral(QString()); });
    Passo(u"salvar uma conexão"_s, [&] {
        TConexaoLocal conexao;
        conexao.NomeCliente = u"Padaria São João"_s;
        conexao.URLCentral = ACentral;
        conexao.Destino.UUIDAmbiente = CUUIDAmbiente;
        conexao.Destino.URLLogin = u"https://erp.exemplo.com.br"_s;
        TConexoes(QString()).Salvar(conexao);
    });
    Passo(u"salvar a preferência do login"_s, [&] {
        TConexoesPreferencias(ACentral, QString(), QString()).SalvarLogin(CUUIDAmbiente, u"operador"_s, true);
    });
    Passo(u"salvar o destino lembrado"_s, [&] {
        TPlataformaVinculoDescobertaDestino destino;
        destino.UUIDAmbiente = CUUIDAmbiente;
        destino.URLLogin = u"https://erp.exemplo.com.br"_s;
        destino.NomeCliente = u"Padaria São João"_s;
        TDestinoLocal(ACentral, QString()).Salvar(destino);
    });
    return 0;
}

int Atualizacao()
{
    AplicarDemonstracaoAtualizacoesDoAmbiente();
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderSim();
    std::unique_ptr<TAtualizacaoForm> form(CriarFormulario<TAtualizacaoForm>(
        nullptr, ProdutoAplicativo(), u"Quelvora ERP"_s, ArquivoAplicativo(), ArquivoAtualizador(),
        VersaoPublicaAplicativo(), u"v1"_s, BuildAplicativo(), TAtualizacaoFormAmbiente()));
    form->show();
    auto *status = form->findChild<QLabel *>(u"lblStatus"_s);
    const auto oferecida = [status] { return status->text().startsWith(u"Nova versão disponível"_s); };
    if (!QTest::qWaitFor(oferecida, 60000)) {
        Relatar(u"consulta: "_s + status->text());
        return 1;
    }
    form->AtualizarClick();
    const bool terminou = QTest::qWaitFor([&form] { return !form->Processando(); }, 60000);
    Relatar(u"entrega: "_s + status->text());
    if (!terminou || !TOperacaoRemota::AguardarOperacoes(60000))
        return 1;
    return form->result() == QDialog::Accepted ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    TAplicacao aplicacao(argc, argv);
    DefinirIdentidadeAplicacao(u"Quelvora ERP"_s);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    const QString estrada = argumentos.value(0);
    try {
        // The shell's own pages: no page of an area makes or opens a file.
        RegistrarPaginasShell();
        if (estrada == u"inicio"_s && argumentos.size() == 1)
            return Inicio();
        if (estrada == u"conexoes"_s && argumentos.size() == 2)
            return Conexoes(argumentos.at(1));
        if (estrada == u"atualizacao"_s && argumentos.size() == 1)
            return Atualizacao();
        if (qEnvironmentVariableIsSet("QUELVORA_ESTRADAS_SEM_CONFIRMAR") &&
            estrada.startsWith(u"/OPERACAOATUALIZACAO="_s)) {
            Relatar(u"a versão nova termina sem confirmar o início"_s);
            return 1;
        }
        TDialogosRoteirizadosInstalados dialogos;
        const int codigo = ExecutarCaminhoInicial(TCaminhoInicialAmbiente::DoProcessoAtual());
        for (const TChamadaDialogo &chamada : dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro))
            Relatar(u"erro: "_s + chamada.Texto);
        return codigo;
    } catch (...) {
        Relatar(MensagemDaExcecao(std::current_exception()));
        return 1;
    }
}
