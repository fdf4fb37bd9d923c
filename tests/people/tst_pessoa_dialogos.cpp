/*
 * Drives the address and contact dialogs of a person through Qt Test and compares fields, marks,
 * captions and messages with expected values. An address dialog is built with two doubles: a
 * postal-code lookup whose answer or error the test sets, and a city source that aborts the run if
 * consulted. Dialog calls go to a scripted recorder, which has to be installed before the action
 * that raises them, because answers are scripted ahead and texts are read back afterwards.
 * Table-driven slots take their rows from the matching _data slot. The final checks mostly read
 * the row that EnderecoDigitado or ContatoDigitado builds from the original row plus the controls.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "people/person/contato_form.h"
#include "people/person/endereco_form.h"
#include "people/person/pessoa_edicao_regras.h"
#include "people/places/cep_consulta.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_pessoa_dialogos {

namespace {

// The postal-code lookup the dialog is given: answers what the test set, or raises it, and counts the calls.
class TCEPConsultaTeste final : public ICEPConsulta
{
public:
    // The order inside matters: the code and the button state are recorded before the error is
    // raised, so a test that makes the lookup fail can still tell that it was asked.
    TCEPConsulta Consultar(const QString &ACEP) override
    {
        Consultados.append(ACEP);
        // Sampled in the middle of the call, the one moment when the button is expected to be
        // disabled. With no button attached the flag also becomes false.
        BotaoHabilitadoDuranteConsulta = Botao && Botao->isEnabled();
        // An Erro that throws ends the call here; one that returned normally would fall through to
        // Resposta.
        if (Erro)
            Erro();
        return Resposta;
    }

    // Read at the time of the call, so a test may set it after the dialog is already open.
    TCEPConsulta Resposta;
    std::function<void()> Erro;
    QStringList Consultados;
    // Observed, not owned: the button belongs to the dialog.
    QWidget *Botao = nullptr;
    // Starts as true so that a test expecting false also fails when the lookup did not run at all.
    bool BotaoHabilitadoDuranteConsulta = true;
};

// The dialog shows stored cities without asking; a request here fails the test.
class TCidadeFonteTeste final : public IFontePesquisa
{
public:
    bool ObterPorCodigo(const QString &, TItemPesquisa &) override { return Falhar(); }
    bool ObterPorId(qint64, TItemPesquisa &) override { return Falhar(); }
    TPaginaPesquisa Pesquisar(int, int, const QString &) override
    {
        // The empty page after this call exists to satisfy the return type; qFatal has already
        // ended the program.
        Falhar();
        return {};
    }

private:
    static bool Falhar()
    {
        // qFatal aborts the whole test program, not just the current slot, so later slots do not
        // run either.
        qFatal("a fonte de cidades não deveria ser consultada");
        return false;
    }
};

// The order counts as well as the ids: a new address is expected to open with the first entry, id
// 1, selected.
QList<TComboSelecaoPorIdItem> TiposEndereco()
{
    return {{1, u"Residencial"_s}, {2, u"Comercial"_s}};
}

// Ids 7 and 8 differ from the list positions 0 and 1, so a mix-up of index and id shows up in the
// contact tests. A new contact is expected to take 7, the first entry.
QList<TComboSelecaoPorIdItem> TiposContato()
{
    return {{7, u"Financeiro"_s}, {8, u"Compras"_s}};
}

// Built afresh on each call with the same values, so a test can show one copy in the dialog and
// pass another as the original row. Complemento, Principal and Estado are left at their defaults,
// which lets the test see them change.
TPessoaEndereco EnderecoGuardado()
{
    TPessoaEndereco endereco;
    endereco.Id = 40;
    endereco.IdTipoEndereco = 2;
    endereco.TipoEndereco = u"Comercial"_s;
    endereco.CEP = u"01310100"_s;
    endereco.Logradouro = u"Avenida Paulista"_s;
    endereco.Numero = u"1000"_s;
    endereco.Bairro = u"Bela Vista"_s;
    endereco.IdCidade = 3550;
    endereco.Cidade = u"São Paulo"_s;
    endereco.UF = u"SP"_s;
    endereco.Pais = u"Brasil"_s;
    endereco.Ativo = true;
    endereco.Versao = 6;
    return endereco;
}

// The postal code is fixed and the other values vary by test. An AIdCidade of 0 is how the tests
// describe a city that is not active in the register.
TCEPConsulta Resposta(const QString &ALogradouro, const QString &ABairro, int AIdCidade,
                      const QString &ACidade, const QString &AUF)
{
    TCEPConsulta resposta;
    resposta.CEP = u"01310100"_s;
    resposta.Logradouro = ALogradouro;
    resposta.NomeBairro = ABairro;
    resposta.IdCidade = AIdCidade;
    resposta.NomeCidade = ACidade;
    resposta.SiglaEstado = AUF;
    return resposta;
}

// Collects the tooltips of the error indicators and skips those with no text. Comparing the whole
// list therefore checks both that the expected mark is present and that no other one is.
QStringList Marcas(const QWidget *ADialogo)
{
    QStringList mensagens;
    for (const TValidacaoIndicadorErro *marca : ADialogo->findChildren<TValidacaoIndicadorErro *>())
        if (!marca->toolTip().isEmpty())
            mensagens.append(marca->toolTip());
    return mensagens;
}

// The returned pointer owns the form, so it is destroyed at the end of the scope even when a
// failing QCOMPARE returns from the slot early.
template<class TForm>
std::unique_ptr<TForm> Criar()
{
    return std::unique_ptr<TForm>(CriarFormulario<TForm>(nullptr));
}

// An address dialog already opened with both doubles. By default it opens as a new, empty address.
struct TDialogoEndereco
{
    std::unique_ptr<TEnderecoForm> Dialogo = Criar<TEnderecoForm>();
    // Shared between the dialog and the test: keeping a reference here lets the test set the
    // answer or the error, and read the recorded calls, after the dialog has opened.
    std::shared_ptr<TCEPConsultaTeste> CEP = std::make_shared<TCEPConsultaTeste>();

    explicit TDialogoEndereco(const TPessoaEndereco &AEndereco = {}, bool ANovo = true)
    {
        Dialogo->MostrarEndereco(AEndereco, ANovo, TiposEndereco(), std::make_shared<TCidadeFonteTeste>(),
                                 CEP);
        CEP->Botao = Dialogo->btnBuscarCEP;
    }
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a _data slot exists. The slots
// build their own dialogs and keep no members here, so they can be run singly or in another order.
class TTestePessoaDialogos final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both dialogs as they open: no caption cut, no control over another.
    void semCortesNaDisposicao()
    {
        // The defects come back as text, empty when there are none, so a failure prints what is
        // wrong instead of a bare false.
        QCOMPARE(DefeitosDoDialogo<TEnderecoForm>(), QString());
        QCOMPARE(DefeitosDoDialogo<TContatoForm>(), QString());
    }

    // What a person types or pastes into the postal code: its digits, at most eight; a paste whose digits
    // pass them is cut and told. A text the program puts in stays as it came.
    void campoCEPFiltra_data()
    {
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("cortado");
        // Nine characters but eight digits: the limit applies after filtering, so nothing is cut
        // and no warning is expected.
        QTest::newRow("com hífen colado") << u"01310-100"_s << u"01310100"_s << false;
        QTest::newRow("doze dígitos guardam os oito primeiros") << u"013101009999"_s << u"01310100"_s << true;
        QTest::newRow("letras somem") << u"a1b2c"_s << u"12"_s << false;
        QTest::newRow("só dígitos fica igual") << u"0131"_s << u"0131"_s << false;
        // The first two characters are decimal digits in Unicode as well, so a filter built on
        // QChar::isDigit would let them through. Only 0 to 9 are to be kept.
        QTest::newRow("algarismos de outra escrita não contam") << u"١٢34"_s << u"34"_s << false;
    }
    void campoCEPFiltra()
    {
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        QFETCH(bool, cortado);
        TDialogosRoteirizadosInstalados dialogos;
        TDialogoEndereco d;
        TCampoTexto *cep = d.Dialogo->edtCEP;
        cep->setFocus();
        // Seven keystrokes leave six digits: the hyphen is dropped and must not move the caret,
        // hence position 6.
        QTest::keyClicks(cep, u"01310-1"_s);
        QCOMPARE(cep->text(), u"013101"_s);
        QCOMPARE(cep->cursorPosition(), 6);
        // A paste in the middle: its digits where the caret was, the caret after them.
        cep->setCursorPosition(2);
        QApplication::clipboard()->setText(u"99-"_s);
        QTest::keyClick(cep, Qt::Key_V, Qt::ControlModifier);
        // With the caret at 2, 013101 splits into 01 and 3101. The pasted 99 goes between them,
        // giving 01993101, and the caret ends at 2 + 2 = 4. That is exactly eight digits, so this
        // paste is not cut.
        QCOMPARE(cep->text(), u"01993101"_s);
        QCOMPARE(cep->cursorPosition(), 4);
        QApplication::clipboard()->setText(colado);
        // The field is already full with eight digits, so everything is selected first and the
        // row's paste replaces it instead of being added to it.
        QTest::keyClick(cep, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cep, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cep->text(), esperado);
        QStringList avisos;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            avisos.append(chamada.Texto);
        // The list covers every call since the start of the slot, so it also proves that the
        // typing and the paste in the middle gave no warning.
        QCOMPARE(avisos, cortado ? QStringList{AvisoTextoColadoCortado(8)} : QStringList());
        // Ten digits with punctuation: set by the program, the text passes neither the filter nor
        // the limit.
        cep->setText(u"12.345-678 90"_s);
        QCOMPARE(cep->text(), u"12.345-678 90"_s);
    }

    // The lookup on what the dialog holds: whether it asks, what it fills with either answer.
    void buscarCEP_data()
    {
        // The first three columns are what the address holds before the lookup, the Final ones
        // what the dialog must hold afterwards. A non-empty informacao is the text of the
        // information message expected.
        QTest::addColumn<QString>("logradouro");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<int>("idCidade");
        QTest::addColumn<int>("idCidadeResposta");
        QTest::addColumn<int>("resposta"); // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<QString>("logradouroFinal");
        QTest::addColumn<QString>("bairroFinal");
        QTest::addColumn<int>("idCidadeFinal");
        QTest::addColumn<QString>("informacao");

        const QString cidadeInativa = u"O CEP pertence a São Paulo - SP, mas essa cidade não está ativa no "
                                      u"cadastro do Quelvora. Selecione ou cadastre a cidade manualmente."_s;
        QTest::newRow("endereço vazio preenche sem perguntar")
            << QString() << QString() << 0 << 3550 << -1 << u"Avenida Paulista"_s << u"Bela Vista"_s << 3550
            << QString();
        // The streets are compared without regard to case or outer spaces, and the city ids are
        // equal, so nothing conflicts. The field still ends with the spelling of the answer.
        QTest::newRow("mesmo logradouro em outra caixa não é conflito")
            << u"  AVENIDA paulista "_s << QString() << 3550 << 3550 << -1 << u"Avenida Paulista"_s
            << u"Bela Vista"_s << 3550 << QString();
        // No protects only what was filled in: the street stays, while the empty district and the
        // city with id 0 are taken from the answer.
        QTest::newRow("logradouro diferente, Não: preenche o bairro vazio e a cidade")
            << u"Rua Augusta"_s << QString() << 0 << 3550 << 0 << u"Rua Augusta"_s << u"Bela Vista"_s << 3550
            << QString();
        QTest::newRow("logradouro diferente, Sim: substitui")
            << u"Rua Augusta"_s << u"Consolação"_s << 0 << 3550 << 1 << u"Avenida Paulista"_s
            << u"Bela Vista"_s << 3550 << QString();
        // Street and district are empty, so city 77 against 3550 is the sole conflict and is
        // enough to raise the question.
        QTest::newRow("cidade diferente, Não: mantém a cidade escolhida")
            << QString() << QString() << 77 << 3550 << 0 << u"Avenida Paulista"_s << u"Bela Vista"_s << 77
            << QString();
        QTest::newRow("cidade diferente, Sim: troca a cidade")
            << QString() << QString() << 77 << 3550 << 1 << u"Avenida Paulista"_s << u"Bela Vista"_s << 3550
            << QString();
        // An answer with city id 0 does not count as a conflict with 77: there is no question, the
        // street and district are filled, and a message explains why the city stays.
        QTest::newRow("cidade inativa informa e deixa a cidade")
            << QString() << QString() << 77 << 0 << -1 << u"Avenida Paulista"_s << u"Bela Vista"_s << 77
            << cidadeInativa;
    }
    void buscarCEP()
    {
        QFETCH(QString, logradouro);
        QFETCH(QString, bairro);
        QFETCH(int, idCidade);
        QFETCH(int, idCidadeResposta);
        QFETCH(int, resposta);
        QFETCH(QString, logradouroFinal);
        QFETCH(QString, bairroFinal);
        QFETCH(int, idCidadeFinal);
        QFETCH(QString, informacao);

        TPessoaEndereco endereco;
        endereco.Logradouro = logradouro;
        endereco.Bairro = bairro;
        endereco.IdCidade = idCidade;
        endereco.Cidade = u"Campinas"_s;
        endereco.UF = u"SP"_s;
        TDialogoEndereco d(endereco);
        // The spaces around the street check trimming: neither the question nor the final field
        // may show them.
        d.CEP->Resposta =
            Resposta(u" Avenida Paulista "_s, u"Bela Vista"_s, idCidadeResposta, u"São Paulo"_s, u"SP"_s);
        // setText bypasses the typing filter, so the leading space really reaches the click
        // handler, which has to trim it before asking.
        d.Dialogo->edtCEP->setText(u" 01310100"_s);
        TDialogosRoteirizadosInstalados dialogos;
        // The question is raised inside the click handler, so its answer must be scripted
        // beforehand. For -1 nothing is scripted, and an unexpected question is caught by the
        // counts below.
        if (resposta == 1)
            dialogos->ResponderSim();
        else if (resposta == 0)
            dialogos->ResponderNao();
        d.Dialogo->btnBuscarCEPClick();

        QCOMPARE(d.CEP->Consultados, QStringList{u"01310100"_s});
        // Together with the two checks below this covers the whole cycle: button off during the
        // call, on again afterwards, and no busy cursor left on the application.
        QVERIFY(!d.CEP->BotaoHabilitadoDuranteConsulta);
        QVERIFY(d.Dialogo->btnBuscarCEP->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const QList<TChamadaDialogo> perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        // Also guards the first() below: a failing QCOMPARE leaves the slot before an empty list
        // is read.
        QCOMPARE(perguntas.size(), resposta < 0 ? 0 : 1);
        if (resposta >= 0)
            QCOMPARE(
                perguntas.first().Texto,
                u"O CEP foi encontrado com estes dados:\r\n\r\nLogradouro: Avenida Paulista\r\nBairro: Bela "
                u"Vista\r\nCidade: São Paulo - SP\r\n\r\nJá existem dados diferentes no endereço. Deseja "
                u"substituí-los? Os campos ainda vazios serão preenchidos mesmo se você responder Não."_s);
        QCOMPARE(d.Dialogo->edtLogradouro->text(), logradouroFinal);
        QCOMPARE(d.Dialogo->edtBairro->text(), bairroFinal);
        QCOMPARE(d.Dialogo->fraCidade->ItemSelecionado().Id, idCidadeFinal);
        const QList<TChamadaDialogo> informacoes =
            dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.isEmpty() ? QString() : informacoes.first().Texto, informacao);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);

        // The original row goes in as the base and the controls supply the rest, so this checks
        // what a caller would receive, not just what is on screen.
        const TPessoaEndereco resultado = d.Dialogo->EnderecoDigitado(endereco, true);
        QCOMPARE(resultado.CEP, u"01310100"_s);
        QCOMPARE(resultado.IdCidade, idCidadeFinal);
        // The city name has to follow the id: 77 keeps Campinas, 3550 brings São Paulo.
        QCOMPARE(resultado.Cidade, idCidadeFinal == 3550 ? u"São Paulo"_s : u"Campinas"_s);
        QCOMPARE(resultado.UF, u"SP"_s);
    }

    // The question's values: trimmed, "(não informado)" when empty, the city without " - " when no UF.
    void perguntaComValoresAusentes()
    {
        // A street made of spaces and a null district give the same text. With neither name nor
        // UF, the city shows a single marker.
        QCOMPARE(
            PerguntaConflitoCEP(Resposta(u"  "_s, QString(), 0, QString(), QString())),
            u"O CEP foi encontrado com estes dados:\r\n\r\nLogradouro: (não informado)\r\nBairro: (não "
            u"informado)\r\nCidade: (não informado)\r\n\r\nJá existem dados diferentes no endereço. Deseja "
            u"substituí-los? Os campos ainda vazios serão preenchidos mesmo se você responder Não."_s);
        // Unlike the question, this message keeps the " - " and puts the marker in place of the
        // missing UF.
        QCOMPARE(MensagemCidadeInativaCEP(Resposta(QString(), QString(), 0, u" Lins "_s, QString())),
                 u"O CEP pertence a Lins - (não informado), mas essa cidade não está ativa no cadastro do "
                 u"Quelvora. Selecione ou cadastre a cidade manualmente."_s);
    }

    // What does not reach the lookup or comes back as an error of the service.
    void buscarCEPRecusado_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("codigoErro");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("consultou");
        QTest::addColumn<QString>("foco");
        // Refused before the lookup, so nothing is asked and the focus goes to the postal code,
        // the field to correct.
        QTest::newRow("sete dígitos")
            << u"0131010"_s << QString() << int(TTipoChamadaDialogo::tcAviso)
            << u"Informe um CEP com exatamente oito dígitos."_s << false << u"edtCEP"_s;
        // This error code comes in lower case and the next row's in upper case; both have to be
        // recognised. After either one the focus moves to the street, so the address can be typed
        // by hand.
        QTest::newRow("não encontrado")
            << u"01310100"_s << u"cep_nao_encontrado"_s << int(TTipoChamadaDialogo::tcInformacao)
            << u"CEP não encontrado."_s << true << u"edtLogradouro"_s;
        QTest::newRow("serviço indisponível")
            << u"01310100"_s << u"CEP_SERVICO_INDISPONIVEL"_s << int(TTipoChamadaDialogo::tcAviso)
            << u"Consulta indisponível."_s << true << u"edtLogradouro"_s;
    }
    void buscarCEPRecusado()
    {
        QFETCH(QString, cep);
        QFETCH(QString, codigoErro);
        QFETCH(int, tipo);
        QFETCH(QString, mensagem);
        QFETCH(bool, consultou);
        QFETCH(QString, foco);
        TPessoaEndereco endereco;
        endereco.Logradouro = u"Rua Augusta"_s;
        TDialogoEndereco d(endereco);
        // The focus check below needs an active window: QApplication::focusWidget returns null
        // while no window of the application has the focus.
        d.Dialogo->show();
        QVERIFY(QTest::qWaitForWindowActive(d.Dialogo.get()));
        // The status is 404 in every row, so it is the error code that decides between information
        // and warning. In the seven-digit row this error is set but not raised.
        d.CEP->Erro = [&] { throw EHTTPErro(mensagem, 404, codigoErro, u"r-1"_s); };
        d.Dialogo->edtCEP->setText(cep);
        TDialogosRoteirizadosInstalados dialogos;
        d.Dialogo->btnBuscarCEPClick();
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(int(dialogos->Chamadas().first().Tipo), tipo);
        QCOMPARE(dialogos->Chamadas().first().Texto, mensagem);
        QCOMPARE(d.CEP->Consultados.size(), consultou ? 1 : 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // A failed lookup must leave what was already typed as it was.
        QCOMPARE(d.Dialogo->edtLogradouro->text(), u"Rua Augusta"_s);
        QVERIFY(d.Dialogo->btnBuscarCEP->isEnabled());
    }

    // Other server errors reach the caller; without a lookup the button says so.
    void buscarCEPOutrosErros()
    {
        TDialogoEndereco d;
        // An error code the dialog does not treat as a lookup result: the exception must leave the
        // click handler with its message intact.
        d.CEP->Erro = [] { throw EHTTPErro(u"Falha"_s, 500, u"ERRO_INTERNO"_s, u"r-2"_s); };
        d.Dialogo->edtCEP->setText(u"01310100"_s);
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { d.Dialogo->btnBuscarCEPClick(); }), u"Falha"_s);
        // The button and the cursor must be restored even when the handler is left by an
        // exception.
        QVERIFY(d.Dialogo->btnBuscarCEP->isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        auto semConsulta = Criar<TEnderecoForm>();
        // Opening without a lookup is allowed; the error comes with the click. The postal code set
        // next is valid, so the digit check cannot be what stops it.
        semConsulta->MostrarEndereco({}, true, TiposEndereco(), std::make_shared<TCidadeFonteTeste>(),
                                     nullptr);
        semConsulta->edtCEP->setText(u"01310100"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>([&] { semConsulta->btnBuscarCEPClick(); }),
                 u"Consulta de CEP não configurada."_s);
    }

    // Opening a stored row and confirming it: captions, the city shown without a request, the row written
    // back trimmed with its id and version, "alterado" for a stored row and "novo" for a new one.
    void enderecoGuardado()
    {
        TDialogoEndereco d(EnderecoGuardado(), false);
        TEnderecoForm &dialogo = *d.Dialogo;
        QCOMPARE(dialogo.lblTitulo()->text(), u"Endereço"_s);
        QCOMPARE(dialogo.lblSubtitulo()->text(), u"Revise o endereço e o tipo informados."_s);
        QCOMPARE(LerIdSelecionadoCombo(dialogo.cmbTipoEndereco), 2);
        // The stored row has an id and no separate code, so the code shown is the id as text and
        // the UF goes in the complement. The city source aborts if asked, so both must come from
        // the row itself.
        QCOMPARE(dialogo.fraCidade->ItemSelecionado().Codigo, u"3550"_s);
        QCOMPARE(dialogo.fraCidade->ItemSelecionado().Complemento, u"SP"_s);
        QCOMPARE(dialogo.edtLogradouro->LimiteDigitacao(), 160);
        QCOMPARE(dialogo.edtLogradouroNumero->LimiteDigitacao(), 20);
        QCOMPARE(dialogo.edtBairro->LimiteDigitacao(), 100);
        QCOMPARE(dialogo.edtComplemento->LimiteDigitacao(), 100);
        dialogo.edtComplemento->setText(u"  Conj. 12 "_s);
        SelecionarComboPorId(dialogo.cmbTipoEndereco, 1);
        dialogo.chkEnderecoPrincipal->setChecked(true);
        // Id 40, version 6 and the country come through from the original row, while the type name
        // must follow the new selection: id 2, Comercial, becomes id 1, Residencial.
        const TPessoaEndereco resultado = dialogo.EnderecoDigitado(EnderecoGuardado(), false);
        QCOMPARE(resultado.Id, 40);
        QCOMPARE(resultado.Versao, qint64(6));
        QCOMPARE(resultado.Pais, u"Brasil"_s);
        QCOMPARE(resultado.IdTipoEndereco, 1);
        QCOMPARE(resultado.TipoEndereco, u"Residencial"_s);
        QCOMPARE(resultado.Complemento, u"Conj. 12"_s);
        QCOMPARE(resultado.Principal, true);
        QCOMPARE(resultado.Estado, erAlterado);

        TDialogoEndereco novo;
        QCOMPARE(novo.Dialogo->lblTitulo()->text(), u"Novo endereço"_s);
        QCOMPARE(novo.Dialogo->lblSubtitulo()->text(),
                 u"Informe o CEP para preencher o endereço automaticamente."_s);
        // The empty row carries no chosen type, yet the dialog must open with the first one
        // selected, while the city stays unselected with id 0.
        QCOMPARE(LerIdSelecionadoCombo(novo.Dialogo->cmbTipoEndereco), 1);
        QCOMPARE(novo.Dialogo->fraCidade->ItemSelecionado().Id, 0);
        QCOMPARE(novo.Dialogo->EnderecoDigitado({}, true).Estado, erNovo);
    }

    // Swaps the missing field between two validations: first the street, then the type. Each time
    // exactly one mark is expected, which also proves that the second run removes the mark of the
    // first.
    void validacaoEndereco()
    {
        TDialogoEndereco d;
        QVERIFY(!d.Dialogo->ValidarCampos());
        QCOMPARE(Marcas(d.Dialogo.get()), QStringList{u"Informe o logradouro."_s});
        d.Dialogo->cmbTipoEndereco->setCurrentIndex(-1);
        d.Dialogo->edtLogradouro->setText(u"Rua A"_s);
        QVERIFY(!d.Dialogo->ValidarCampos());
        QCOMPARE(Marcas(d.Dialogo.get()), QStringList{u"Informe o tipo do endereço."_s});

        auto semTipos = Criar<TEnderecoForm>();
        // With no types to choose from, marking the field would not help the user, so
        // AntesDeConfirmar raises an error instead. The street is filled so that the type list is
        // what is missing.
        semTipos->MostrarEndereco({}, true, {}, std::make_shared<TCidadeFonteTeste>(), nullptr);
        semTipos->edtLogradouro->setText(u"Rua A"_s);
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { semTipos->AntesDeConfirmar(); }),
                 u"Não há tipos de endereço ativos disponíveis."_s);
    }

    // The phone-or-e-mail rule and the required fields of a contact.
    void validacaoContato_data()
    {
        // An empty marcas means a valid contact; the same column then decides the result of
        // ValidarCampos and whether the dialog closes.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("telefone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("marcas");
        const QString nenhum = u"Informe o telefone ou o e-mail do contato."_s;
        QTest::newRow("só telefone") << u"Ana"_s << u"11 3333-4444"_s << QString() << QStringList();
        QTest::newRow("só e-mail") << u"Ana"_s << QString() << u"ana@exemplo.com.br"_s << QStringList();
        QTest::newRow("nenhum dos dois") << u"Ana"_s << QString() << QString() << QStringList{nenhum};
        // Spaces and a tab count as empty, so the telephone and e-mail rule gives one mark, the
        // same as with both fields blank.
        QTest::newRow("só brancos não contam") << u"Ana"_s << u"   "_s << u"\t"_s << QStringList{nenhum};
        QTest::newRow("sem nome") << u"  "_s << u"1133334444"_s << QString()
                                  << QStringList{u"Informe o nome do contato."_s};
    }
    void validacaoContato()
    {
        QFETCH(QString, nome);
        QFETCH(QString, telefone);
        QFETCH(QString, email);
        QFETCH(QStringList, marcas);
        auto dialogo = Criar<TContatoForm>();
        dialogo->MostrarContato({}, true, TiposContato());
        dialogo->edtNome->setText(nome);
        dialogo->edtTelefone->setText(telefone);
        dialogo->edtEmail->setText(email);
        QCOMPARE(dialogo->ValidarCampos(), marcas.isEmpty());
        QCOMPARE(Marcas(dialogo.get()), marcas);
        // Confirmar closes only a valid dialog.
        dialogo->show();
        dialogo->btnConfirmar()->click();
        // The dialog was shown before the click, so being hidden now means that Confirmar closed
        // it.
        QCOMPARE(dialogo->isVisible(), !marcas.isEmpty());
    }

    // An unchanged stored contact confirmed becomes "alterado"; a new one stays "novo" through edits.
    void contatoConfirmado()
    {
        // Positional initialisation: id 12, type 8 with its name, contact name, telephone, no
        // e-mail, two flags, version 4 and the state. A change in the order of the fields of
        // TPessoaContato has to be repeated here and in executeDoContato.
        TPessoaContato guardado{12,        8,    u"Compras"_s, u"Rui"_s, u"1133334444"_s,
                                QString(), true, true,         4,        erSemAlteracao};
        auto dialogo = Criar<TContatoForm>();
        dialogo->MostrarContato(guardado, false, TiposContato());
        QCOMPARE(dialogo->lblTitulo()->text(), u"Contato"_s);
        QCOMPARE(dialogo->lblSubtitulo()->text(), u"Revise o nome e as formas de contato informadas."_s);
        QCOMPARE(LerIdSelecionadoCombo(dialogo->cmbTipoContato), 8);
        QCOMPARE(dialogo->edtNome->LimiteDigitacao(), 160);
        QCOMPARE(dialogo->edtTelefone->LimiteDigitacao(), 20);
        QCOMPARE(dialogo->edtEmail->LimiteDigitacao(), 250);
        // No control was touched: confirming alone is enough to change the state, and id, version
        // and type name come through.
        TPessoaContato resultado = dialogo->ContatoDigitado(guardado, false);
        QCOMPARE(resultado.Estado, erAlterado);
        QCOMPARE(resultado.Id, 12);
        QCOMPARE(resultado.Versao, qint64(4));
        QCOMPARE(resultado.Tipo, u"Compras"_s);

        TPessoaContato novo;
        novo.Estado = erNovo;
        auto outro = Criar<TContatoForm>();
        // A row added earlier and reopened for editing: the new flag is false but the row's state
        // is erNovo. The state has to win, or a row not stored yet would be taken for a change to
        // a stored one.
        outro->MostrarContato(novo, false, TiposContato());
        outro->edtEmail->setText(u" rui@exemplo.com "_s);
        resultado = outro->ContatoDigitado(novo, false);
        QCOMPARE(resultado.Estado, erNovo);
        QCOMPARE(resultado.Email, u"rui@exemplo.com"_s);
        // The row brought no type, so the result carries the first of the list, which was selected
        // on opening.
        QCOMPARE(resultado.IdTipoContato, 7);

        auto criado = Criar<TContatoForm>();
        criado->MostrarContato({}, true, TiposContato());
        QCOMPARE(criado->lblTitulo()->text(), u"Novo contato"_s);
        QCOMPARE(criado->lblSubtitulo()->text(), u"Informe o tipo, o nome e como falar com a pessoa."_s);
        QCOMPARE(criado->ContatoDigitado({}, true).Estado, erNovo);
    }

    // Execute leaves the caller's row untouched on Cancelar and writes it back on Confirmar.
    void executeDoContato()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TPessoaContato contato{12,        8,    u"Compras"_s, u"Rui"_s, u"1133334444"_s,
                               QString(), true, true,         4,        erSemAlteracao};
        const TPessoaContato original = contato;
        // The function takes the user's place in the modal run: it edits the open dialog and
        // returns its result code. Editing before Rejected is what proves that the typed text is
        // discarded.
        dialogos->ResponderModal([](QDialog *ADialogo) {
            static_cast<TContatoForm *>(ADialogo)->edtNome->setText(u"Outro"_s);
            return int(QDialog::Rejected);
        });
        QVERIFY(!TContatoForm::Execute(nullptr, contato, false, TiposContato()));
        QCOMPARE(contato.Nome, original.Nome);
        QCOMPARE(contato.Estado, erSemAlteracao);
        // The second run starts from the same row, still unchanged after the cancel. The outer
        // spaces check that the name is written back trimmed.
        dialogos->ResponderModal([](QDialog *ADialogo) {
            static_cast<TContatoForm *>(ADialogo)->edtNome->setText(u" Rui Lima "_s);
            return int(QDialog::Accepted);
        });
        QVERIFY(TContatoForm::Execute(nullptr, contato, false, TiposContato()));
        QCOMPARE(contato.Nome, u"Rui Lima"_s);
        QCOMPARE(contato.Estado, erAlterado);

        auto semTipos = Criar<TContatoForm>();
        // The contact does have type 8, but with an empty list there is nothing to select, so
        // confirming must raise an error.
        semTipos->MostrarContato(contato, false, {});
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { semTipos->AntesDeConfirmar(); }),
                 u"Não há tipos de contato disponíveis."_s);
    }
};

// The test class is declared in a .cpp, so moc's output for it has to be included at the end,
// after the class is complete; without that include the Q_OBJECT members have no definition and
// linking fails.
QUELVORA_TESTE_MAIN(tst_pessoa_dialogos, TTestePessoaDialogos)

} // namespace tst_pessoa_dialogos

#include "tst_pessoa_dialogos.moc"
