// The sale reversals page on the fake server, driven as a person does: the filter's bytes, what each
// situation and right lets a person do, a new reversal typed with the sale's number (a 64-bit sale id sent
// whole, a blank text sent as null), the impediment that blocks saving and finishing, an inactive reason
// kept, finishing told with the reply's numbers, and a refused finish showing the reversal as the server
// holds it now.
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/pesquisa_frame.h"
#include "sales/venda_estorno_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_venda_estorno_form {

namespace {

// The page's clock is pinned to this day in init, so a date the page fills in by itself is
// predictable: filtro expects data_final=2026-03-10 without typing a date.
const QDate CHoje(2026, 3, 10);

// The sale of a reversal as the server offers it: sale 3000000007 (number 120) of José, 1.234,50, finished
// on 01/03/2026 10:00, AImpedimento when it can no longer be reversed.
QByteArray VendaJSON(const QByteArray &AImpedimento = {})
{
    // The sale id lies above 2147483647, the largest signed 32-bit value, so any narrowing on the
    // way would change it and fail the comparisons. AImpedimento is pasted in unescaped and must
    // hold no quotes or backslashes; when empty it gives "impedimento":"".
    return "{\"id_venda\":3000000007,\"numero_venda\":120,\"situacao_venda\":\"F\",\"nome_cliente\":\"José\","
           "\"total_venda\":\"1234.50\",\"finalizado_em_utc\":\"2026-03-01T13:00:00Z\",\"quantidade_itens\":"
           "3,"
           "\"valor_liquidado\":\"0.00\",\"quantidade_retiradas\":0,\"id_venda_estorno\":0,\"numero_"
           "estorno\":0,"
           "\"impedimento\":\"" +
           AImpedimento + "\"}";
}

// A stored reversal: id 4000000001, number 12, reason 3 (Devolução), AVersao.
struct TEstornoServidor
{
    // "P" is pending and "F" finished. JSON() also derives the finishing user and time from it, so
    // a test changes this one field to get a consistent finished record.
    const char *Situacao = "P";
    // The page sends this number back as "versao" when it saves or finishes, so the expected
    // bodies depend on it.
    int Versao = 5;
    // Holds two JSON members in one string: the value of id_motivo_estorno_venda, then the whole
    // description member. It must begin with the bare id, because JSON() writes the key just
    // before it.
    QByteArray Motivo = "3,\"descricao_motivo_estorno\":\"Devolução\"";
    QByteArray Impedimento;

    // The full record, as returned for reading one reversal and for creating, changing or
    // finishing it. Only "F" gives a finishing user and time; otherwise the name is empty and the
    // time null.
    QByteArray JSON() const
    {
        // Situacao is wrapped in QByteArray so that == compares the text and not two pointers. The
        // parentheses round each conditional are needed because + binds tighter than ?:.
        return "{\"id_venda_estorno\":4000000001,\"uuid_venda_estorno\":\"u-12\",\"numero_estorno\":12,"
               "\"situacao\":\"" +
               QByteArray(Situacao) + "\",\"venda\":" + VendaJSON(Impedimento) +
               ",\"id_motivo_estorno_venda\":" + Motivo +
               ",\"texto_complementar\":\"cliente devolveu\",\"id_usuario_criacao\":1,"
               "\"nome_usuario_criacao\":\"Maria\",\"id_usuario_finalizacao\":0,\"nome_usuario_finalizacao\":"
               "\"" +
               (QByteArray(Situacao) == "F" ? "Rui" : "") +
               "\",\"criado_em_utc\":\"2026-03-02T13:00:00Z\",\"alterado_em_utc\":null,\"finalizado_em_"
               "utc\":" +
               (QByteArray(Situacao) == "F" ? "\"2026-03-03T14:30:00Z\"" : "null") +
               ",\"versao\":" + QByteArray::number(Versao) + "}";
    }
    // The short record shown as a grid row. It follows only Situacao and Versao; the reason stays
    // Devolução whatever Motivo holds, so a test about the reason has to look at the opened
    // record.
    QByteArray Linha() const
    {
        return "{\"id_venda_estorno\":4000000001,\"numero_estorno\":12,\"situacao\":\"" +
               QByteArray(Situacao) +
               "\",\"id_venda\":3000000007,\"numero_venda\":120,\"nome_cliente\":\"José\",\"total_venda\":"
               "\"1234.50\",\"descricao_motivo_estorno\":\"Devolução\",\"nome_usuario_criacao\":\"Maria\","
               "\"criado_em_utc\":\"2026-03-02T13:00:00Z\",\"finalizado_em_utc\":null,\"versao\":" +
               QByteArray::number(Versao) + "}";
    }
};

// Two reasons are offered, ids 3 and 4. A stored reason with another id, such as the 9 in
// motivoInativo, is therefore one no longer offered.
const QByteArray CMotivosJSON = "{\"dados\":[{\"id_motivo_estorno_venda\":3,\"descricao_motivo_estorno\":"
                                "\"Devolução\"},{\"id_motivo_estorno_venda\":4,\"descricao_motivo_estorno\":"
                                "\"Troca\"}]}";

// Wraps ready-made JSON objects as a single, last page. An empty list joins to nothing and gives
// "dados":[], a valid answer with no rows.
QByteArray PaginaJSON(const QByteArrayList &ALinhas)
{
    return "{\"dados\":[" + ALinhas.join(',') + "],\"tem_proxima_pagina\":false}";
}

// One row of the situacoes table: what the server holds and the rights given, then what the page
// must show. The rows are initialised by position, so a field added or moved here shifts the
// values in each row of situacoes_data.
struct TCasoSituacao
{
    const char *Situacao = "P";
    QStringList Permissoes; // empty: an administrator
    QByteArray Impedimento;
    // Expected text of the second grid column, read after the search and before the reversal is
    // opened.
    QString Celula;
    QString Editar; // "+", "-", "" hidden
    QString Excluir;
    QString Finalizar;
    // Compared only when Finalizar is not empty, since a hidden button has no tip worth checking.
    QString DicaFinalizar;
    // The badge's text and its tip joined by " | ", the form in which DicaDoSelo is compared.
    QString Selo;
    QString Rotulo; // the impediment label
};

} // namespace

} // namespace tst_venda_estorno_form

// The macro specialises a Qt template and so must stand at global scope, which is why the
// namespace is closed before it and opened again after. QTest::addColumn and QFETCH need it to
// carry the struct as a column.
Q_DECLARE_METATYPE(tst_venda_estorno_form::TCasoSituacao)

namespace tst_venda_estorno_form {

// One logged-in session and its fake server serve the whole run, while each test builds its own
// page through Abrir. A test adds its routes, calls Marcar, acts on the page, then compares the
// requests recorded since the mark and what the page shows.
class TTesteVendaEstornoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Declared after FSessao so that it is destroyed first: the page is built with the session's
    // HTTP client and must not outlive it.
    std::unique_ptr<TVendaEstornoForm> FPagina;
    // How many requests the server had recorded at the last Marcar. With 5 here, Novas starts at
    // the sixth request.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    // Returns the requests from the mark to now. Reading them does not move the mark, so calling
    // it again without Marcar includes the same ones.
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    // Call it right before the action under test, or requests from opening and preparing the page
    // are counted too.
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    TBotao *Botao(const QString &ANome) const { return FPagina->findChild<TBotao *>(ANome); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    // Keeps the new requests that could change data. Those under /v1/auth are left out because a
    // session refresh is also a POST and would upset the counts.
    QList<TRequisicaoGravada> Escritas()
    {
        QList<TRequisicaoGravada> escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(r);
        return escritas;
    }

    // Sets the common routes, creates the page through the registry and shows it. An empty
    // APermissoes stands for an administrator, so a user without any rights cannot be expressed
    // here. Routes particular to a test are added after this call.
    void Abrir(const QList<TEstornoServidor> &AEstornos, const QStringList &APermissoes = {})
    {
        QByteArrayList linhas;
        for (const TEstornoServidor &e : AEstornos)
            linhas.append(e.Linha());
        Servidor().Rotear("GET", "/v1/vendas-estornos?*",
                          TRespostaRoteirizada::Json(200, PaginaJSON(linhas)));
        // With no reversals there is no route for reading one, so AbrirEstorno needs a non-empty
        // list. Only the first element is served because every TEstornoServidor has the same id.
        if (!AEstornos.isEmpty())
            Servidor().Rotear("GET", "/v1/vendas-estornos/4000000001",
                              TRespostaRoteirizada::Json(200, AEstornos.first().JSON()));
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-motivos",
                          TRespostaRoteirizada::Json(200, CMotivosJSON));
        // The registry is static, so it is emptied first; the page created below then comes from
        // the registration made here.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TVendaEstornoForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"vendas-estornos"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, APermissoes.isEmpty(), pagina));
        // The page is created with a null parent, so the test takes ownership through the
        // unique_ptr. The cast relies on TVendaEstornoForm being the class just registered for
        // this page.
        FPagina.reset(static_cast<TVendaEstornoForm *>(pagina.Formulario));
        QCOMPARE(pagina.Titulo, u"Estornos de Venda"_s);
        FPagina->resize(1280, 900);
        FPagina->show();
        // Typed keys and focus changes depend on an active window, so the test waits for
        // activation before it goes on.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        // Leaves whatever was requested while opening out of the first Novas or Escritas of the
        // test.
        Marcar();
    }

    // Searches, makes the first row current and runs the double-click handler directly. The cell
    // must be set first, since the handler is given no row. It reads the record through the
    // single-reversal route as it stands at that moment.
    void AbrirEstorno()
    {
        TeclaPagina(Qt::Key_F5);
        Grade()->setCurrentCell(0, 0);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        // Makes the C library take up the new TZ before any time is converted. In POSIX notation a
        // positive offset lies west of Greenwich, so 3 means UTC-3 and 13:00Z shows as 10:00.
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        // Routes are dropped before each test so that an answer set by one, such as a refused
        // finish, cannot serve the next. The refresh route has to be put back each time for the
        // same reason.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        // The time is fixed as well as the day, so a run near midnight gives the same dates.
        DefinirRelogioDocumento([] { return QDateTime(CHoje, QTime(9, 0)); });
    }
    void cleanup()
    {
        // Qt Test runs this after a failed test too, so the fixed clock and the registered page do
        // not leak into the next one.
        DefinirRelogioDocumento({});
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }
    // By now cleanup has destroyed the last page, so nothing built on the session's client
    // remains.
    void cleanupTestCase() { FSessao.reset(); }

    // The reasons are read once, before the first search; the fixed members go first, then the reason and
    // the dates whose boxes are checked; a date whose box is unchecked is never sent.
    void filtro()
    {
        Abrir({TEstornoServidor()});
        // Stops right after "situacao=" so that each expectation adds the value itself: nothing
        // for the first search, "F" for the second.
        const QByteArray base = "/v1/vendas-estornos?pagina=1&tamanho_pagina=50&situacao=";
        TeclaPagina(Qt::Key_F5);
        QList<TRequisicaoGravada> novas = Novas();
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/vendas-estornos/opcoes-motivos"));
        QCOMPARE(novas.at(1).Alvo, base + "&pesquisa=");
        // The two offered reasons plus one leading entry that filters by none, so index 1 is
        // reason 3.
        QCOMPARE(FPagina->cmbMotivoConsulta->count(), 3);
        FPagina->cmbMotivoConsulta->setCurrentIndex(1);
        Controle<QComboBox>(FPagina.get(), "cmbSituacao")->setCurrentIndex(2);
        // Only the box is checked, so the date sent is the one the page already held, taken from
        // the fixed clock. The start date stays unchecked and must be missing from the request.
        FPagina->chkDataFinal->setChecked(true);
        auto *pesquisa = Controle<QLineEdit>(FPagina.get(), "edtPesquisa");
        pesquisa->setFocus();
        // The blanks round the number must not reach the server: the request carries pesquisa=120.
        QTest::keyClicks(pesquisa, u" 120 "_s);
        Marcar();
        TeclaPagina(Qt::Key_F5);
        novas = Novas();
        // One request and not two: the reasons are not read again.
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Alvo, base + "F&pesquisa=120&id_motivo_estorno_venda=3&data_final=2026-03-10");
        // The row still says Pendente although "F" was asked for, because the wildcard route gives
        // the same answer to any filter. Filtering is proved by the request's bytes, and this
        // checks only how a row is formatted.
        QCOMPARE(LinhaDaGrade(Grade(), 0),
                 (QStringList{u"12"_s, u"Pendente"_s, u"120"_s, u"José"_s, Num(u"1.234,50"_s), u"Devolução"_s,
                              u"Maria"_s, u"02/03/2026 10:00"_s}));
        QCOMPARE(Controle<QLabel>(FPagina.get(), "lblStatusConsulta")->text(),
                 u"1 estorno(s) carregado(s) da unidade atual."_s);
        QCOMPARE(Controle<QLabel>(FPagina.get(), "FSelecao")->text(), u"Selecionado: Estorno nº 12 · José"_s);
    }

    // A pending reversal is changed, deleted and finished (with the right, without an impediment); a finished
    // one only looked at, Editar saying why.
    void situacoes_data()
    {
        QTest::addColumn<TCasoSituacao>("caso");
        const QString aoFinalizar =
            u"Ao finalizar, o estoque volta pelo custo com que saiu, as parcelas deixam de "
            u"ser recebíveis e a venda fica estornada."_s;
        const QString pendente = u"Pendente | A venda e o estoque só mudam quando ele for finalizado."_s;
        QTest::newRow("pendente") << TCasoSituacao{
            "P",      {},
            {},       u"Pendente"_s,
            u"+"_s,   u"+"_s,
            u"+"_s,   u"Devolve o estoque e estorna a venda. Depois disso nada muda mais."_s,
            pendente, aoFinalizar};
        // Has the rights to change and delete but not to finish, so only the finish button is
        // disabled and its tip names the missing right.
        QTest::newRow("pendente sem o direito de finalizar")
            << TCasoSituacao{"P",      {u"VENDA_ESTORNO.ALTERAR"_s, u"VENDA_ESTORNO.EXCLUIR"_s},
                             {},       u"Pendente"_s,
                             u"+"_s,   u"+"_s,
                             u"-"_s,   u"Você não tem permissão para finalizar estornos."_s,
                             pendente, aoFinalizar};
        // The finishing right is given in lower case, and the tip expected is the impediment, not
        // the missing right. Excluir is disabled here because VENDA_ESTORNO.EXCLUIR is not in the
        // list.
        QTest::newRow("pendente com impedimento")
            << TCasoSituacao{"P",
                             {u"venda_estorno.finalizar"_s, u"VENDA_ESTORNO.ALTERAR"_s},
                             "A venda já teve mercadoria retirada.",
                             u"Pendente"_s,
                             u"+"_s,
                             u"-"_s,
                             u"-"_s,
                             u"A venda já teve mercadoria retirada."_s,
                             pendente,
                             u"A venda já teve mercadoria retirada."_s};
        // An administrator, so the disabled buttons come from the situation and not from a right.
        // The empty Finalizar means the button is hidden, not merely disabled.
        QTest::newRow("finalizado") << TCasoSituacao{
            "F",
            {},
            {},
            u"Finalizado"_s,
            u"-"_s,
            u"-"_s,
            {},
            {},
            u"Finalizado | Finalizado e imutável."_s,
            u"A venda nº 120 está estornada: o estoque voltou e as parcelas deixaram de ser recebíveis."_s};
    }

    void situacoes()
    {
        QFETCH(TCasoSituacao, caso);
        // Installed before the page acts, so that questions and warnings are recorded for the test
        // instead of waiting for a person.
        TDialogosRoteirizadosInstalados dialogos;
        TEstornoServidor estorno;
        estorno.Situacao = caso.Situacao;
        estorno.Impedimento = caso.Impedimento;
        Abrir({estorno}, caso.Permissoes);
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->item(0, 1)->text(), caso.Celula);
        AbrirEstorno();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Estorno de venda nº 12"_s);
        // An empty Excluir in a row would be read as "-", so the table cannot express a hidden
        // delete button. The three states are compared as one list so that a failure shows which
        // differs.
        QCOMPARE((QStringList{EstadoBotao(Botao(u"btnEditar"_s)), EstadoBotao(Botao(u"btnExcluir"_s)),
                              EstadoBotao(FPagina->btnFinalizar)}),
                 (QStringList{caso.Editar, caso.Excluir.isEmpty() ? u"-"_s : caso.Excluir, caso.Finalizar}));
        if (!caso.Finalizar.isEmpty())
            QCOMPARE(FPagina->btnFinalizar->toolTip(), caso.DicaFinalizar);
        QCOMPARE(DicaDoSelo(FPagina.get()), caso.Selo);
        QCOMPARE(FPagina->lblImpedimento->text(), caso.Rotulo);
        Marcar();
        // The handler is called directly, past the disabled or hidden button, so the refusal has
        // to come from the handler itself. In the rows without "+" no write may go out.
        FPagina->btnFinalizarClick();
        if (caso.Finalizar != u"+"_s)
            QCOMPARE(Escritas().size(), 0);
        // Same idea for editing: F4 or a click might be stopped by the button, but here the
        // handler must refuse, leave the page viewing and give the reason in a dialog.
        if (caso.Editar == u"-"_s) {
            FPagina->btnEditarClick();
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
            QCOMPARE(dialogos->Chamadas().last().Texto, u"Somente um estorno pendente pode ser alterado."_s);
        }
    }

    // A new reversal: the sale's number typed finds exactly that sale, whose 64-bit id goes whole; a text of
    // blanks goes as null. A sale with an impediment shows it in red and the save is refused.
    void novoEstorno_data()
    {
        QTest::addColumn<QByteArray>("impedimento");
        // An empty impediment is the accepted case; novoEstorno branches on whether this text is
        // empty.
        QTest::newRow("gravado") << QByteArray();
        QTest::newRow("venda impedida") << QByteArray("A venda já foi estornada.");
    }

    void novoEstorno()
    {
        QFETCH(QByteArray, impedimento);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        // The route spells out the whole query, so the typed number must be searched as first
        // page, size 2, pesquisa=120.
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-vendas?pagina=1&tamanho_pagina=2&pesquisa=120",
                          TRespostaRoteirizada::Json(200, PaginaJSON({VendaJSON(impedimento)})));
        // The id is written in full in the path, so an id cut to 32 bits would ask for another
        // address.
        Servidor().Rotear("GET", "/v1/vendas-estornos/opcoes-vendas/3000000007",
                          TRespostaRoteirizada::Json(200, VendaJSON(impedimento)));
        Servidor().Rotear("POST", "/v1/vendas-estornos",
                          TRespostaRoteirizada::Json(201, TEstornoServidor().JSON()));
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(FPagina->lblImpedimento->text(), u"Escolha a venda finalizada que será estornada."_s);
        QCOMPARE(FPagina->memAuditoria->Texto(), u"Estorno ainda não gravado."_s);
        Digitar(FPagina->fraVenda->CampoCodigo(), u"120"_s);
        // Leaving the field is what makes the typed number resolve into a sale; the checks below
        // read the result.
        Tecla(Qt::Key_Tab);
        // Forced into a signed 32-bit integer, this id would become -1294967289.
        QCOMPARE(FPagina->fraVenda->ItemSelecionado().Id, Q_INT64_C(3000000007));
        QCOMPARE(FPagina->edtVendaCliente->text(), u"José"_s);
        QCOMPARE(FPagina->edtVendaTotal->text(), Num(u"1.234,50"_s));
        QCOMPARE(FPagina->edtVendaItens->text(), u"3"_s);
        // Index 1 is reason 4 here, unlike in the filter, because this list has no extra leading
        // entry: index 0 is reason 3.
        FPagina->cmbMotivo->setCurrentIndex(1);
        Digitar(FPagina->edtTextoComplementar, u"   "_s);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // The impediment came with the chosen sale, so the save is stopped on the page: a mark on
        // fraVenda and no request at all.
        if (!impedimento.isEmpty()) {
            QCOMPARE(FPagina->lblImpedimento->text(), QString::fromUtf8(impedimento));
            QVERIFY(FPagina->lblImpedimento->styleSheet().contains(u"#b3483b"_s));
            QCOMPARE(MarcasComMensagens(FPagina.get()),
                     u"fraVenda: A venda escolhida não pode mais ser estornada; o motivo aparece em Venda a "
                     u"estornar."_s);
            QCOMPARE(Escritas().size(), 0);
            return;
        }
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // Compared byte for byte, member order included. A reversal not yet stored goes with
        // version 0, and the three blanks typed become null, not an empty string.
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"id_venda\":3000000007,\"id_motivo_estorno_venda\":4,"
                                                  "\"texto_complementar\":null,\"versao\":0}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // Number 12 was not typed; it comes from the reply to the POST, which shows that the page
        // displays what the server returned.
        QCOMPARE(FPagina->TextoIdentificacao(), u"Estorno de venda nº 12"_s);
    }

    // Nothing chosen: both the sale and the reason are marked.
    void conferenciasAntesDeGravar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({});
        TeclaPagina(Qt::Key_F2);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        // Both marks are expected together, which proves that checking does not stop at the first
        // problem.
        QCOMPARE(MarcasComMensagens(FPagina.get()),
                 u"fraVenda: Escolha a venda a estornar. / cmbMotivo: Escolha o motivo do estorno."_s);
        QCOMPARE(Escritas().size(), 0);
    }

    // A reversal stored with a reason no longer offered keeps it, marked " (inativo)", and saves it as it
    // was.
    void motivoInativo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        TEstornoServidor estorno;
        estorno.Motivo = "9,\"descricao_motivo_estorno\":\"Antigo\"";
        Abrir({estorno});
        Servidor().Rotear("PUT", "/v1/vendas-estornos/4000000001",
                          TRespostaRoteirizada::Json(200, estorno.JSON()));
        AbrirEstorno();
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->cmbMotivo->currentText(), u"Antigo (inativo)"_s);
        // The two offered reasons plus the stored one, added for this reversal.
        QCOMPARE(FPagina->cmbMotivo->count(), 3);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // Nothing was edited, so the body repeats what was read: reason 9 without the " (inativo)"
        // suffix, which is display only, and version 5.
        QCOMPARE(escritas.at(0).Corpo,
                 QByteArray("{\"id_venda\":3000000007,\"id_motivo_estorno_venda\":9,"
                            "\"texto_complementar\":\"cliente devolveu\",\"versao\":5}"));
    }

    // Finishing asks with both numbers and posts the version; accepted, the reply is shown and told; refused,
    // the reversal is read again (its new version and impediment shown), then the warning.
    void finalizar_data()
    {
        QTest::addColumn<bool>("aceito");
        QTest::newRow("aceito") << true;
        QTest::newRow("recusado") << false;
    }

    void finalizar()
    {
        QFETCH(bool, aceito);
        TDialogosRoteirizadosInstalados dialogos;
        // Three states of one reversal: as first read (version 5), as finished by the server
        // (version 6), and still pending but changed meanwhile (version 6, with an impediment).
        TEstornoServidor pendente;
        TEstornoServidor finalizado;
        finalizado.Situacao = "F";
        finalizado.Versao = 6;
        TEstornoServidor impedido;
        impedido.Versao = 6;
        impedido.Impedimento = "A venda já teve mercadoria retirada.";
        Abrir({pendente});
        if (aceito)
            Servidor().Rotear("POST", "/v1/vendas-estornos/4000000001/finalizar",
                              TRespostaRoteirizada::Json(200, finalizado.JSON()));
        else
            Servidor().Rotear("POST", "/v1/vendas-estornos/4000000001/finalizar",
                              TRespostaRoteirizada::Json(422,
                                                         "{\"codigo\":\"VENDA_RETIRADA\",\"mensagem\":\"A "
                                                         "venda já teve mercadoria retirada.\"}"));
        // Opened while the server still answers with the pending record. Had the impediment been
        // there already, the finish button would be disabled and the click would do nothing.
        AbrirEstorno();
        // Replaces the answer for the same address, so the second read, made after the refusal,
        // brings version 6 and the impediment.
        if (!aceito)
            Servidor().Rotear("GET", "/v1/vendas-estornos/4000000001",
                              TRespostaRoteirizada::Json(200, impedido.JSON()));
        // The answer is scripted before the click because the question is asked while the click is
        // being handled.
        dialogos->ResponderSim();
        Marcar();
        QTest::mouseClick(FPagina->btnFinalizar, Qt::LeftButton);
        QCOMPARE(
            dialogos->Chamadas().at(0).Texto,
            u"Finalizar o estorno nº 12?\r\n\r\nA venda nº 120 fica estornada, o estoque volta e as parcelas "
            u"deixam de ser recebíveis. Depois disso nada pode ser desfeito."_s);
        const QList<TRequisicaoGravada> escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        // The version sent is the one on screen, 5, although the server is already at 6 in the
        // refused case.
        QCOMPARE(escritas.at(0).Corpo, QByteArray("{\"versao\":5}"));
        // Both paths end at 6, by different routes: accepted, from the POST's reply; refused, from
        // reading the reversal again.
        QCOMPARE(FPagina->VersaoLida(), 6);
        // Exactly two dialogs: the question, then either the success message or the warning.
        QCOMPARE(dialogos->Chamadas().size(), 2);
        if (aceito) {
            QCOMPARE(dialogos->Chamadas().at(1).Texto,
                     u"Estorno nº 12 finalizado.\r\n\r\nA venda nº 120 está estornada e o estoque voltou."_s);
            QCOMPARE(DicaDoSelo(FPagina.get()), u"Finalizado | Finalizado e imutável."_s);
            // An empty state means hidden: a finished reversal offers no finish button, while the
            // refused one below keeps it disabled.
            QCOMPARE(EstadoBotao(FPagina->btnFinalizar), QString());
            // Rui and the finishing time appear because JSON() fills them for "F"; 14:30Z shows as
            // 11:30 in the zone set by initTestCase.
            QCOMPARE(
                FPagina->memAuditoria->Texto(),
                u"Criado por Maria em 02/03/2026 10:00.\nFinalizado por Rui em 03/03/2026 11:30.\nVersão 6."_s);
        } else {
            QCOMPARE(dialogos->Chamadas().at(1).Tipo, TTipoChamadaDialogo::tcAviso);
            // The text is the "mensagem" of the 422 reply, shown without its "codigo".
            QCOMPARE(dialogos->Chamadas().at(1).Texto, u"A venda já teve mercadoria retirada."_s);
            QCOMPARE(FPagina->lblImpedimento->text(), u"A venda já teve mercadoria retirada."_s);
            QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"-"_s);
        }
    }
};

// The test class has Q_OBJECT inside a .cpp, so moc's output must be included at the end of this
// same file, after the class is complete.
QUELVORA_TESTE_MAIN(tst_venda_estorno_form, TTesteVendaEstornoForm)

} // namespace tst_venda_estorno_form

#include "tst_venda_estorno_form.moc"
