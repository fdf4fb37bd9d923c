/*
 * Runs the purchase and sale settings pages against a scripted HTTP server and checks what they
 * read, show, refuse and send. A test registers its replies first and then opens the page, because
 * the settings are already loaded when Abrir returns. Changes go through the page's own widgets or
 * its save handler, and the last recorded request is compared with the expected JSON text byte for
 * byte. The session and its server are shared through one member that is rebuilt around each test.
 * Two tests need no page: one calls the mode rules directly, the other the JSON reader.
 */
#include "catalog/configuracao_compra_form.h"
#include "catalog/configuracao_venda_form.h"
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/json/json.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_configuracoes {

namespace {

// The two endpoints spell their filter differently: somente_ativos for functions, somente_ativas
// for payment terms. The whole target is compared as text, so the query string must match what the
// page builds, empty search included.
const QByteArray GFuncoesAtivas = "/v1/funcoes-operacionais?somente_ativos=true&pesquisa=";
const QByteArray GCondicoesAtivas = "/v1/condicoes-pagamento?somente_ativas=true&pesquisa=";

// Sale settings naming the seller function and the default term by id (0: null) with their descriptions.
QByteArray Venda(const char *AForma, int AIdFuncao, const char *AFuncao, int AIdCondicao,
                 const char *ACondicao, const char *AFrete = "E")
{
    // An id of zero or less becomes a JSON null, so Venda("ITEM", 0, nullptr, 0, nullptr)
    // describes a company with neither reference set.
    const auto id = [](int AId) { return AId > 0 ? QByteArray::number(AId) : QByteArray("null"); };
    const auto texto = [](const char *ATexto) {
        return ATexto ? "\"" + QByteArray(ATexto) + "\"" : QByteArray("null");
    };
    // The arguments are pasted in without escaping, so they must already be valid JSON string
    // content. The fixed values matter to the tests as well: 12.5000 and versao 6 are expected
    // back in the saved body.
    return "{\"forma_aplicacao_desconto\":\"" + QByteArray(AForma) +
           "\",\"desconto_maximo_padrao\":\"12.5000\",\"dias_validade_orcamento\":15,"
           "\"ajuste_vencimento_fim_semana\":\"P\",\"usa_complemento_item\":true,\"impressao_complemento_"
           "item\":\"C\","
           "\"id_funcao_operacional_vendedor\":" +
           id(AIdFuncao) + ",\"descricao_funcao_operacional_vendedor\":" + texto(AFuncao) +
           ",\"id_condicao_pagamento_padrao\":" + id(AIdCondicao) +
           ",\"descricao_condicao_pagamento_padrao\":" + texto(ACondicao) +
           ",\"permite_trocar_tabela_preco\":true,\"permite_trocar_condicao\":false,\"usa_etapa_retirada\":"
           "true,"
           "\"acao_falta_estoque_pedido\":\"D\",\"acao_reservado_balcao\":\"L\","
           "\"distribuicao_mercadoria_chegada\":\"M\",\"frete_padrao_pedido\":\"" +
           AFrete + "\",\"versao\":6}";
}

// The active lists hold just function 3 and term 4. A test that names another id, such as 7 or 9,
// therefore gets a reference the list does not contain.
const QByteArray GFuncoes = "{\"dados\":[{\"id_funcao_operacional\":3,\"uuid_funcao_operacional\":\"u\","
                            "\"descricao_funcao_operacional\":\"Vendedor\",\"ativo\":true,\"versao\":1}]}";
const QByteArray GCondicoes =
    "{\"dados\":[{\"id_condicao_pagamento\":4,\"uuid_condicao_pagamento\":\"c\",\"descricao_condicao_"
    "pagamento\":"
    "\"À vista\",\"valor_minimo_venda\":\"0.00\",\"dias_tolerancia\":0,\"ativo\":true,\"versao\":1}]}";

QStringList TextosCombo(const TCampoLista *ACombo)
{
    QStringList textos;
    for (int i = 0; i < ACombo->count(); ++i)
        textos.append(ACombo->itemText(i));
    return textos;
}

} // namespace

// Qt Test calls init and cleanup around each data row, not just once per function, so request
// counts and routes do not leak from one row to the next. Pages are locals of the test functions
// and are destroyed before cleanup releases the session whose HTTP client they were given.
class TTesteConfiguracoes final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    // By default the page opens for an administrator without listed permissions, which is enough
    // to save. Tests about rights pass both arguments. The caller owns the page.
    template<class TPagina>
    std::unique_ptr<TPagina> Abrir(const QStringList &APermissoes = {}, bool AAdministrador = true)
    {
        return std::unique_ptr<TPagina>(CriarFormulario<TPagina>(nullptr, FSessao->Sessao()->ClienteHTTP(),
                                                                 SessaoContextoAutenticado(), APermissoes,
                                                                 AAdministrador));
    }
    // Besides the settings themselves, the sale page needs the two active lists that fill its
    // combos. Call this before Abrir, since the tests read the combos straight after opening.
    void RotearVenda(const QByteArray &AVenda)
    {
        FSessao->Servidor().Rotear("GET", GFuncoesAtivas, TRespostaRoteirizada::Json(200, GFuncoes));
        FSessao->Servidor().Rotear("GET", GCondicoesAtivas, TRespostaRoteirizada::Json(200, GCondicoes));
        FSessao->Servidor().Rotear("GET", "/v1/configuracoes/venda", TRespostaRoteirizada::Json(200, AVenda));
    }

private Q_SLOTS:
    void init()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void cleanup() { FSessao.reset(); }

    // The receiving mode drives what goods receipt demands: counting for "C" and "G", blind for "G" only;
    // codes compare exactly.
    void modoEntradaExigeConferencia_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("conferencia");
        QTest::addColumn<bool>("esconder");
        QTest::newRow("D") << u"D"_s << false << false;
        QTest::newRow("C") << u"C"_s << true << false;
        QTest::newRow("G") << u"G"_s << true << true;
        // Lower-case "g" and an unset mode both fall back to no counting and nothing hidden, so an
        // unknown code loosens the receipt instead of failing.
        QTest::newRow("g") << u"g"_s << false << false;
        QTest::newRow("vazio") << QString() << false << false;
    }
    void modoEntradaExigeConferencia()
    {
        QFETCH(QString, modo);
        QFETCH(bool, conferencia);
        QFETCH(bool, esconder);
        TConfiguracaoCompra configuracao;
        configuracao.ModoEntrada = modo;
        QCOMPARE(configuracao.ExigeConferencia(), conferencia);
        QCOMPARE(configuracao.EsconderQuantidadeEsperada(), esconder);
    }

    // Both pages are read-only without their change right, whatever the case of the code; the administrator
    // flag grants it.
    void somenteLeituraSemDireito_data()
    {
        QTest::addColumn<bool>("venda");
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<bool>("altera");
        QTest::newRow("compra sem direito")
            << false << QStringList{u"CONFIGURACAO_COMPRA.CONSULTAR"_s} << false << false;
        QTest::newRow("compra com direito")
            << false << QStringList{u"configuracao_compra.alterar"_s} << false << true;
        // This row holds the change right of the other page, which must not open this one: rights
        // are tied to their own settings.
        QTest::newRow("venda sem direito")
            << true << QStringList{u"CONFIGURACAO_COMPRA.ALTERAR"_s} << false << false;
        QTest::newRow("venda com direito")
            << true << QStringList{u"Configuracao_Venda.Alterar"_s} << false << true;
        QTest::newRow("venda administrador") << true << QStringList() << true << true;
    }
    void somenteLeituraSemDireito()
    {
        QFETCH(bool, venda);
        QFETCH(QStringList, permissoes);
        QFETCH(bool, administrador);
        QFETCH(bool, altera);
        // The replies for both pages are registered whichever one the row opens; the unused ones
        // do no harm.
        RotearVenda(Venda("ITEM", 3, "Vendedor", 4, "À vista"));
        FSessao->Servidor().Rotear("GET", "/v1/compras/configuracao",
                                   TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"C\",\"versao\":2}"));
        // The page is moved into this base pointer so that it survives its branch. The raw
        // pointers in campos stay valid because the move transfers the page without destroying its
        // widgets.
        std::unique_ptr<TfrmConfiguracaoBase> pagina;
        QList<QWidget *> campos;
        if (venda) {
            auto vendas = Abrir<TConfiguracaoVendaForm>(permissoes, administrador);
            campos = {vendas->cmbFormaDesconto, vendas->cmbFuncaoVendedor, vendas->chkUsaEtapaRetirada,
                      vendas->cmbImpressaoComplemento, vendas->cmbFretePadrao};
            // Text fields are switched to read-only, while combos and check boxes are disabled, so
            // the two kinds are checked in different ways.
            QCOMPARE(vendas->edtDescontoMaximo->isReadOnly(), !altera);
            QCOMPARE(vendas->edtValidadeOrcamento->isReadOnly(), !altera);
            pagina = std::move(vendas);
        } else {
            auto compras = Abrir<TConfiguracaoCompraForm>(permissoes, administrador);
            campos = {compras->cmbModoEntrada};
            QCOMPARE(compras->Configuracao().ModoEntrada, u"C"_s);
            pagina = std::move(compras);
        }
        for (QWidget *campo : std::as_const(campos))
            QVERIFY2(campo->isEnabled() == altera, qPrintable(campo->objectName()));
        QCOMPARE(pagina->btnSalvar->isEnabled(), altera);
        QCOMPARE(pagina->lblStatus->text(),
                 altera ? (venda ? u"As alterações serão aplicadas às próximas vendas."_s
                                 : u"O modo escolhido vale para as próximas entradas desta "
                                   "unidade."_s)
                        : u"Você possui acesso somente para consulta."_s);
        // Salvar does nothing without the right, even when called.
        if (!altera) {
            // The handler is called directly because a disabled button would swallow a click, and
            // the point is that the handler checks the right itself. The count is taken after
            // loading, so the opening GETs do not disturb it.
            const int antes = static_cast<int>(FSessao->Servidor().Requisicoes().size());
            pagina->btnSalvarClick();
            QCOMPARE(static_cast<int>(FSessao->Servidor().Requisicoes().size()), antes);
        }
    }

    // The discount form is read ignoring case but never trimmed.
    void formaDescontoLida_data()
    {
        QTest::addColumn<QByteArray>("forma");
        QTest::addColumn<int>("valor"); // 0: refused
        QTest::newRow("item") << QByteArray("item") << 1;
        QTest::newRow("ITEM") << QByteArray("ITEM") << 1;
        QTest::newRow("Total_Venda") << QByteArray("Total_Venda") << 2;
        // One trailing blank is enough for a refusal, whereas "item" and "Total_Venda" pass with
        // their unusual case.
        QTest::newRow("ITEM com branco") << QByteArray("ITEM ") << 0;
        QTest::newRow("vazio") << QByteArray("") << 0;
    }
    void formaDescontoLida()
    {
        QFETCH(QByteArray, forma);
        QFETCH(int, valor);
        const TJSONValor objeto = LerJSON(Venda(forma.constData(), 0, nullptr, 0, nullptr));
        if (valor == 0) {
            // The refusal is a conversion error raised by the reader, so no half-read settings
            // come back for an unknown form.
            QCOMPARE(MensagemDaFalha<EConvertError>([&] { LerConfiguracaoVendaJSON(objeto); }),
                     u"A API retornou uma forma de desconto inválida."_s);
            return;
        }
        QCOMPARE(LerConfiguracaoVendaJSON(objeto).FormaAplicacaoDesconto, valor);
    }

    // A seller function and a default term that are no longer active stay selected, marked " (inativa)", and
    // are saved back as they were; no reference is sent as null; every member goes out in order. An unknown
    // freight code shows "Cliente" and is saved as "C".
    void referenciasInativasMantidas_data()
    {
        // The last column is a piece of the expected body: the function id, the next member's name
        // and the term id. It is spliced into the fixed text around it, so "7,...:9" must appear
        // at exactly that place.
        QTest::addColumn<int>("idFuncao");
        QTest::addColumn<int>("idCondicao");
        QTest::addColumn<QString>("funcao");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QByteArray>("enviados");
        QTest::newRow("ativas") << 3 << 4 << u"Vendedor"_s << u"À vista"_s
                                << QByteArray("3,\"id_condicao_pagamento_padrao\":4");
        QTest::newRow("inativas") << 7 << 9 << u"Empacotador (inativa)"_s << u"Antiga 28 dias (inativa)"_s
                                  << QByteArray("7,\"id_condicao_pagamento_padrao\":9");
        QTest::newRow("nenhuma") << 0 << 0 << u"(a empresa não acompanha vendedor)"_s
                                 << u"(a empresa ainda não escolheu)"_s
                                 << QByteArray("null,\"id_condicao_pagamento_padrao\":null");
    }
    void referenciasInativasMantidas()
    {
        QFETCH(int, idFuncao);
        QFETCH(int, idCondicao);
        QFETCH(QString, funcao);
        QFETCH(QString, condicao);
        QFETCH(QByteArray, enviados);
        // Ids 7 and 9 carry their own descriptions because the active lists cannot supply them.
        // With id 0 a description is still sent along a null id, and the combo must show its
        // "none" entry all the same.
        const QByteArray lida = Venda("TOTAL_VENDA", idFuncao, idFuncao == 7 ? "Empacotador" : "Vendedor",
                                      idCondicao, idCondicao == 9 ? "Antiga 28 dias" : "À vista", "X");
        RotearVenda(lida);
        FSessao->Servidor().Rotear("PUT", "/v1/configuracoes/venda", TRespostaRoteirizada::Json(200, lida));
        auto pagina = Abrir<TConfiguracaoVendaForm>();
        QCOMPARE(pagina->cmbFuncaoVendedor->currentText(), funcao);
        QCOMPARE(pagina->cmbCondicaoPadrao->currentText(), condicao);
        QCOMPARE(pagina->cmbFretePadrao->currentText(), u"Cliente"_s);
        // The API's 12.5000 is shown without trailing zeros and with the separator of the current
        // regional format, then goes out again as 12.5000.
        QCOMPARE(pagina->edtDescontoMaximo->text(), u"12"_s + FormatSettings().DecimalSeparator + u"5"_s);
        // The combo normally holds the "none" entry and Vendedor, so 2; the inactive function 7 is
        // added as a third.
        QCOMPARE(TextosCombo(pagina->cmbFuncaoVendedor).size(), idFuncao == 7 ? 3 : 2);
        // Installed before the click because a successful save reports through a dialog, which is
        // recorded here and read at the end.
        TDialogosRoteirizadosInstalados dialogos;
        QTest::mouseClick(pagina->btnSalvar, Qt::LeftButton);
        // The body is compared as a whole, so a missing, extra or reordered member fails. The
        // descriptions that were read are not sent back, and the unknown freight "X" leaves as
        // "C".
        QCOMPARE(FSessao->Servidor().UltimaRequisicao().Corpo,
                 "{\"forma_aplicacao_desconto\":\"TOTAL_VENDA\",\"desconto_maximo_padrao\":\"12.5000\","
                 "\"dias_validade_orcamento\":15,\"ajuste_vencimento_fim_semana\":\"P\",\"usa_complemento_"
                 "item\":true,"
                 "\"impressao_complemento_item\":\"C\",\"id_funcao_operacional_vendedor\":" +
                     enviados +
                     ",\"permite_trocar_tabela_preco\":true,\"permite_trocar_condicao\":false,"
                     "\"usa_etapa_retirada\":true,\"acao_falta_estoque_pedido\":\"D\",\"acao_reservado_"
                     "balcao\":\"L\","
                     "\"distribuicao_mercadoria_chegada\":\"M\",\"frete_padrao_pedido\":\"C\",\"versao\":6}");
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Configuração de vendas gravada com sucesso."_s);
    }

    // What the sale page refuses before sending anything, each with its field focused.
    void vendaRecusada_data()
    {
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("validade");
        QTest::addColumn<QString>("mensagem");
        // An empty message marks a row that must be accepted. Both ends of the discount range, 0
        // and 100, are allowed, as is a validity of 0 days; 100,0001 is just one step of the
        // fourth decimal too high.
        QTest::newRow("100") << u"100"_s << u"0"_s << QString();
        QTest::newRow("0") << u"0"_s << u"30"_s << QString();
        QTest::newRow("100,0001") << u"100,0001"_s << u"0"_s
                                  << u"Informe um desconto máximo padrão entre 0% e 100%."_s;
        QTest::newRow("-1") << u"-1"_s << u"0"_s << u"Informe um desconto máximo padrão entre 0% e 100%."_s;
        // Blank days are refused as missing and not read as zero, although a typed 0 is accepted.
        QTest::newRow("validade em branco")
            << u"5"_s << u"  "_s << u"Informe os dias de validade do orçamento, a partir de zero."_s;
    }
    void vendaRecusada()
    {
        QFETCH(QString, desconto);
        QFETCH(QString, validade);
        QFETCH(QString, mensagem);
        RotearVenda(Venda("ITEM", 3, "Vendedor", 4, "À vista"));
        FSessao->Servidor().Rotear(
            "PUT", "/v1/configuracoes/venda",
            TRespostaRoteirizada::Json(200, Venda("ITEM", 3, "Vendedor", 4, "À vista")));
        auto pagina = Abrir<TConfiguracaoVendaForm>();
        pagina->show();
        // The rows are written with a comma, which is swapped for the current decimal separator so
        // that they mean the same number under any regional format.
        pagina->edtDescontoMaximo->setText(
            QString(desconto).replace(u',', FormatSettings().DecimalSeparator));
        pagina->edtValidadeOrcamento->setText(validade);
        TDialogosRoteirizadosInstalados dialogos;
        const int antes = static_cast<int>(FSessao->Servidor().Requisicoes().size());
        const QString falha = MensagemDaFalha<EInvalidOperation>([&] { pagina->btnSalvarClick(); });
        // For an accepted row it is enough that the last request is the PUT, which shows that the
        // boundary value got past the checks.
        if (mensagem.isEmpty()) {
            QCOMPARE(FSessao->Servidor().UltimaRequisicao().Metodo, QByteArray("PUT"));
            return;
        }
        QCOMPARE(falha, mensagem);
        // An unchanged count proves the value was refused on the page and not by the server.
        QCOMPARE(static_cast<int>(FSessao->Servidor().Requisicoes().size()), antes);
    }

    // A mode code the list does not know ("d") shows no selection and saving then asks for one; the mode
    // chosen is sent with the version read.
    void compraModoDesconhecido()
    {
        // The stored code is lower-case "d". The list matches codes exactly, so it is not taken
        // for "D", and the user must choose before anything is written over it.
        FSessao->Servidor().Rotear("GET", "/v1/compras/configuracao",
                                   TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"d\",\"versao\":2}"));
        FSessao->Servidor().Rotear("PUT", "/v1/compras/configuracao",
                                   TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"G\",\"versao\":3}"));
        auto pagina = Abrir<TConfiguracaoCompraForm>();
        QCOMPARE(pagina->cmbModoEntrada->currentIndex(), -1);
        QVERIFY(pagina->lblAjudaModoEntrada->text().isEmpty());
        QCOMPARE(MensagemDaFalha<EInvalidOperation>([&] { pagina->btnSalvarClick(); }),
                 u"Informe como esta unidade recebe a mercadoria."_s);
        // Index 2 stands for code "G", as the body below shows; reordering the list would break
        // this test.
        pagina->cmbModoEntrada->setCurrentIndex(2);
        QVERIFY(pagina->lblAjudaModoEntrada->text().startsWith(u"Igual ao modo com conferência"_s));
        TDialogosRoteirizadosInstalados dialogos;
        pagina->btnSalvarClick();
        QCOMPARE(FSessao->Servidor().UltimaRequisicao().Corpo,
                 QByteArray("{\"modo_entrada\":\"G\",\"versao\":2}"));
        // The request carried version 2, and the page then takes over version 3 from the reply.
        // Without that, a second save from the same page would send an outdated version.
        QCOMPARE(pagina->Configuracao().Versao, 3);
        QVERIFY(pagina->Configuracao().EsconderQuantidadeEsperada());
        QCOMPARE(dialogos->Chamadas().last().Texto, u"Configuração de compras gravada com sucesso."_s);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_configuracoes)
{
    // Widgets need a living application object, so it is created before the test object and the
    // attribute is set before any page exists. Fixing 96 DPI keeps font sizes independent of the
    // screen.
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteConfiguracoes testes;
    // qExec returns the number of failed tests, so the process ends with zero when all pass.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_configuracoes

#include "tst_configuracoes.moc"
