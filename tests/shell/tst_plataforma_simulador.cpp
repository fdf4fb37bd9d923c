/*
 * Runs the onboarding client classes against an API simulator started inside the test process, so
 * requests, refusals and stored state are the simulator's own and not scripted answers. Two tests
 * call the operation classes directly, one for identification and one for registration, and the
 * third drives the wizard form with clicks and pasted text. Each test starts its own simulator,
 * reads its origin and hands that to the client. The confirmation code is taken from the
 * simulator's state through CodigoEnviado, which stands in for the person's mailbox.
 */
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"
#include "framework/ui/operacao_remota.h"
#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_cadastro_assistente_form.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "shell/plataforma_identificacao_operacoes_tela.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/rotas_plataforma.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_plataforma_simulador {

namespace {

// The code the simulator "e-mailed" to AEmail last.
QString CodigoEnviado(TSimuladorAPI &ASimulador, const std::string &AEmail)
{
    // The state is reached only inside the ComEstado callback, so the code is copied into a
    // QString there and no reference to the state leaves it.
    return ASimulador.ComEstado([&AEmail](TEstadoSimulador &AEstado) {
        // The first entry with this exact address and a code still set wins, in the container's
        // order. An e-mail identified twice, as in cadastrarEmpresa, gives the right code only if
        // the earlier entry no longer holds one.
        for (const auto &[uuid, identificacao] : AEstado.Area<TPlataformaSimulada>().Identificacoes)
            if (identificacao.Email == AEmail && !identificacao.Codigo.empty())
                return QString::fromStdString(identificacao.Codigo);
        // An empty string means that no code is waiting for that address.
        return QString();
    });
}

} // namespace

// The platform routes of the API simulator, driven by the client's own onboarding classes: what a person
// does against it.
class TTestePlataformaSimulador : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ConfigurarIdentidadePlataformaTeste(); }

    void identificarEConectar()
    {
        // One variable, estado, carries the flow from call to call: Executar receives it by
        // reference, so each action starts from the state the one before left.
        TSimuladorAPI simulador;
        simulador.Iniciar(0);
        const QString origem = QString::fromStdString(simulador.Origem());
        TPlataformaIdentificacaoOperacoesTela operacoes(origem);
        TPlataformaIdentificacaoFluxoEstado estado = aifNaoIniciado;
        // Typed with capitals on purpose: the code is looked up below by
        // EmailDemonstracaoPlataforma with an exact comparison, so the simulator must have stored
        // the address in that form.
        operacoes.Executar(aiaRegistrar, QStringLiteral("Ana@Quelvora.demo"), estado);
        QCOMPARE(estado, aifAguardandoCodigo);
        operacoes.Executar(aiaEnviar, QString(), estado);
        const QString codigo = CodigoEnviado(simulador, EmailDemonstracaoPlataforma);
        // Also catches the empty string CodigoEnviado returns when nothing was sent.
        QCOMPARE(codigo.size(), 6);
        // The platform's own refusal, with the support line of its request id.
        QVERIFY(MensagemDaFalha<EHTTPErro>([&] {
                    // The wrong code must never equal the real one by chance: 482913 is answered
                    // with 000000, and a real 000000 with 111111.
                    operacoes.Executar(aiaConfirmar,
                                       codigo == QStringLiteral("000000") ? QStringLiteral("111111")
                                                                          : QStringLiteral("000000"),
                                       estado);
                }).startsWith(QStringLiteral("Código inválido ou expirado.\r\nCódigo de suporte: ")));
        // A refusal throws but leaves the flow waiting, so another code can be sent without
        // registering again.
        QCOMPARE(estado, aifAguardandoCodigo);
        // The refused code was not the one e-mailed: send again and use the new one.
        operacoes.Executar(aiaEnviar, QString(), estado);
        operacoes.Executar(aiaConfirmar, CodigoEnviado(simulador, EmailDemonstracaoPlataforma), estado);
        QCOMPARE(estado, aifIdentificado);
        const TPlataformaIdentificacaoTelaResposta pagina = operacoes.Executar(aiaListar, QString(), estado);
        // The demonstration account has one connection that can be chosen and one that cannot, and
        // an empty cursor marks this page as the last.
        QCOMPARE(pagina.Pagina.Clientes.size(), 2);
        QCOMPARE(pagina.Pagina.Clientes.at(0).NomeCliente, QStringLiteral("Padaria Boa Vista"));
        QVERIFY(pagina.Pagina.Clientes.at(0).Disponivel);
        QVERIFY(!pagina.Pagina.Clientes.at(1).Disponivel);
        QVERIFY(pagina.Pagina.ProximoCursor.isEmpty());
        const TPlataformaIdentificacaoTelaResposta destino =
            operacoes.Executar(aiaSelecionar, pagina.Pagina.Clientes.at(0).UUIDAmbiente, estado);
        QCOMPARE(destino.Destino.URLLogin, QStringLiteral("https://boa-vista.quelvora.demo"));
        operacoes.Executar(aiaEncerrar, QString(), estado);
        QCOMPARE(estado, aifEncerrado);
    }

    void cadastrarEmpresa()
    {
        // Declared first, so the local data outlives the simulator and the operations that use it.
        TDadosLocaisTeste dadosLocais;
        TSimuladorAPI simulador;
        simulador.Iniciar(0);
        const QString origem = QString::fromStdString(simulador.Origem());
        TPlataformaCadastroAssistenteOperacoes operacoes(origem, QString(), QString());
        operacoes.EnviarCodigo(QStringLiteral("bia@exemplo.com.br"));
        operacoes.Confirmar(CodigoEnviado(simulador, "bia@exemplo.com.br"));
        // The name becomes the host label in lower case with hyphens: "Loja da Bia" gives
        // "loja-da-bia".
        QCOMPARE(operacoes.Prever(QStringLiteral("Loja da Bia")),
                 QStringLiteral("loja-da-bia.quelvora.demo"));
        operacoes.Finalizar(QStringLiteral("Loja da Bia"), QStringLiteral("Bia"), QString(),
                            QStringLiteral("admin"), QStringLiteral("senha-muito-longa"));
        TPlataformaCadastroAutomaticoResultadoConsulta resultado;
        // In the simulator each query moves the preparation on by one stage: calls one to four
        // answer "preparando" with stages 1 to 4, and the fifth answers "pronto". An extra
        // Consultar before this loop would shift every expected number.
        for (int etapa = 1; etapa <= 4; ++etapa) {
            resultado = operacoes.Consultar();
            QCOMPARE(resultado.Situacao, QStringLiteral("preparando"));
            QCOMPARE(resultado.Etapa, etapa);
        }
        resultado = operacoes.Consultar();
        QCOMPARE(resultado.Situacao, QStringLiteral("pronto"));
        QCOMPARE(resultado.Destino.URLLogin, QStringLiteral("https://loja-da-bia.quelvora.demo"));
        // The request stays on disk, and the new environment is listed for the e-mail.
        QCOMPARE(TPlataformaCadastroSolicitacoesLocais(origem, QString()).Listar().size(), 1);
        // A separate identification with the same e-mail proves that the environment belongs to
        // the account and not just to the wizard's session.
        TPlataformaIdentificacaoOperacoesTela identificacao(origem);
        TPlataformaIdentificacaoFluxoEstado estado = aifNaoIniciado;
        identificacao.Executar(aiaRegistrar, QStringLiteral("bia@exemplo.com.br"), estado);
        identificacao.Executar(aiaEnviar, QString(), estado);
        identificacao.Executar(aiaConfirmar, CodigoEnviado(simulador, "bia@exemplo.com.br"), estado);
        const TPlataformaIdentificacaoTelaResposta pagina =
            identificacao.Executar(aiaListar, QString(), estado);
        QCOMPARE(pagina.Pagina.Clientes.size(), 1);
        // The same id in both answers ties the finished registration to the listed connection.
        QCOMPARE(pagina.Pagina.Clientes.at(0).UUIDAmbiente, resultado.Destino.UUIDAmbiente);
    }

    // The registration wizard against the simulator, the administrator's password pasted into both of its
    // fields as a password manager gives it: past the 12-128 rule it is refused with the rule's message and
    // nothing reaches the platform; at 128 the company is registered. The fields had cut a 150-character
    // paste to the same first 128 characters in each, so the rule took it and the account got a password
    // the person never chose.
    void senhaColadaNoAssistente_data()
    {
        // The two lengths lie on either side of the limit, with 128 as the longest password
        // accepted.
        QTest::addColumn<int>("tamanho");
        QTest::newRow("150 caracteres, recusada") << 150;
        QTest::newRow("128 caracteres, aceita") << 128;
    }
    void senhaColadaNoAssistente()
    {
        QFETCH(int, tamanho);
        TDadosLocaisTeste dadosLocais;
        // Installed for the whole test so that a dialog opened by the paste would be recorded,
        // which the check on Chamadas() relies on.
        TDialogosRoteirizadosInstalados dialogos;
        TSimuladorAPI simulador;
        simulador.Iniciar(0);
        const QString origem = QString::fromStdString(simulador.Origem());
        QTemporaryDir pasta;
        std::unique_ptr<TPlataformaCadastroAssistenteForm> form(
            CriarFormulario<TPlataformaCadastroAssistenteForm>());
        form->Configurar(origem, pasta.path(), QString());
        form->show();
        QApplication::setActiveWindow(form.get());
        // A failed QTRY_VERIFY leaves only this lambda, so each call is followed in the test body
        // by a check of the step reached.
        const auto avancar = [&form] {
            QTest::mouseClick(Controle<TBotao>(form.get(), "btnAvancar"), Qt::LeftButton);
            QTRY_VERIFY(!form->Processando());
        };
        Controle<TCampoTexto>(form.get(), "edtEmail")->setText(QStringLiteral("bia@exemplo.com.br"));
        avancar();
        QTRY_COMPARE(form->Etapa(), 2);
        Controle<TCampoTexto>(form.get(), "edtCodigo")
            ->setText(CodigoEnviado(simulador, "bia@exemplo.com.br"));
        avancar();
        QTRY_COMPARE(form->Etapa(), 3);
        Controle<TCampoTexto>(form.get(), "edtEmpresa")->setText(QStringLiteral("Loja da Bia"));
        Controle<TCampoTexto>(form.get(), "edtResponsavel")->setText(QStringLiteral("Bia"));
        Controle<TCampoTexto>(form.get(), "edtLogin")->setText(QStringLiteral("admin"));
        QString senha;
        // Each piece has 13 characters while i has one digit and 14 after that. Ten pieces make
        // 130, cut to 128; twelve make 158, cut to 150. The changing number keeps the text from
        // being one repeated block.
        for (int i = 0; senha.size() < tamanho; ++i)
            senha += QStringLiteral("Cofre%1-forte!").arg(i);
        senha.truncate(tamanho);
        QApplication::clipboard()->setText(senha);
        for (const char *campo : {"edtSenha", "edtConfirmarSenha"}) {
            auto *caixa = Controle<TCampoTexto>(form.get(), campo);
            caixa->setFocus(Qt::TabFocusReason);
            // Ctrl+V takes the field's real paste path, which setText would bypass. The text must
            // then arrive whole, even at 150 characters.
            QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(caixa->text(), senha);
        }
        QCOMPARE(dialogos->Chamadas().size(), 0);
        avancar();
        // Counts the registrations held by the simulator, so the check does not depend on what the
        // form shows.
        const auto cadastros = [&simulador] {
            return simulador.ComEstado([](TEstadoSimulador &AEstado) {
                return AEstado.Area<TPlataformaSimulada>().Cadastros.size();
            });
        };
        if (tamanho > 128) {
            QCOMPARE(form->Etapa(), 3);
            QVERIFY2(MarcasComMensagens(form.get())
                         .contains(QStringLiteral("edtSenha: Use uma senha de 12 a 128 caracteres.")),
                     qPrintable(MarcasComMensagens(form.get())));
            QCOMPARE(cadastros(), size_t(0));
        } else {
            // Step 4 is still a review, and only the next click sends the registration.
            QTRY_COMPARE(form->Etapa(), 4);
            avancar();
            QTRY_COMPARE(form->Etapa(), 5);
            QTRY_VERIFY(!form->Processando());
            QCOMPARE(cadastros(), size_t(1));
        }
        // The form goes first, then its remote operations get up to 60 seconds to end while the
        // simulator they talk to still exists.
        form.reset();
        QVERIFY(TOperacaoRemota::AguardarOperacoes(60000));
    }
};

QUELVORA_TESTE_MAIN(tst_plataforma_simulador, TTestePlataformaSimulador)

} // namespace tst_plataforma_simulador

#include "tst_plataforma_simulador.moc"
