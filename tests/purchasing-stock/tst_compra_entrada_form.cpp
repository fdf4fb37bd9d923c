// The goods receipt page opened as the menu opens it and driven with keys against the fake server: a stored
// entry of two documents reopened and saved twice with the same bytes, the other documents refused at save
// with the refused one brought on screen, the totals as the charges are typed, documents added and removed,
// the footer's life-cycle buttons by situation, unit mode and count, the actions with their questions, and
// the NF-e upload.
#include "framework/base/excecoes.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/selo.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_form.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/purchasing-stock/compra_entrada_teste.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/observacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tst_compra_entrada_form {

namespace {

// The fixture's NF-e adds up, as the page counts it, to 72,00 − 2,00 + 5,00 + IPI 7,20 + ICMS-ST 6,49 =
// 88,69; its two instalments are made to match, so the entry saves as read.
QByteArray ParcelasQueFecham(const QByteArray &ATexto)
{
    QByteArray texto = TrocarTrecho(ATexto, "\"valor_parcela\":\"41.10\",\"valor_liquidado\":\"0.00\"",
                                    "\"valor_parcela\":\"44.35\",\"valor_liquidado\":\"0.00\"");
    texto = TrocarTrecho(texto, "\"valor_parcela\":\"41.10\",\"valor_liquidado\":\"41.10\"",
                         "\"valor_parcela\":\"44.34\",\"valor_liquidado\":\"0.00\"");
    return texto;
}

QByteArray EntradaJSON(const QByteArray &ASituacao = "P", bool AConferida = true)
{
    QByteArray texto = ParcelasQueFecham(CEntradaJSON);
    if (ASituacao != "P")
        texto = TrocarTrecho(texto, "\"numero_entrada\":88,\"situacao\":\"P\"",
                             "\"numero_entrada\":88,\"situacao\":\"" + ASituacao + "\"");
    if (!AConferida)
        texto = TrocarTrecho(texto, "\"id_usuario_conferencia\":12", "\"id_usuario_conferencia\":null");
    return texto;
}

// What saving the reopened entry sends: what it read, the instalments as they close, and the gift's link to
// the drill received (the second received line, which no link named before).
QByteArray CorpoReaberto()
{
    QByteArray corpo =
        TrocarTrecho(CCorpoDaEntradaLida, "\"valor_parcela\":\"41.10\"},{", "\"valor_parcela\":\"44.35\"},{");
    corpo = TrocarTrecho(corpo, "\"valor_parcela\":\"41.10\"}]", "\"valor_parcela\":\"44.34\"}]");
    return TrocarTrecho(corpo, "\"tributos\":[],\"lotes\":[]}]",
                        "\"tributos\":[],\"lotes\":[],\"vinculos\":[{\"sequencia_item_entrada\":2,"
                        "\"quantidade_base\":\"2.000000\"}]}]");
}

QByteArray ListaJSON(const QByteArray &ASituacao = "P")
{
    return TrocarTrecho(CListaJSON, "\"situacao\":\"P\"", "\"situacao\":\"" + ASituacao + "\"");
}

const QByteArray CFornecedorJSON = "{\"id\":31,\"nome_legal\":\"Atacado Sul Ltda\",\"nome_exibicao\":"
                                   "\"Atacado Sul\",\"cpf_cnpj\":\"12345678000190\",\"ativo\":true}";

// One box of 12 untraced screws ordered in order 17 and 1 unit received: 11 units to come, which the server
// writes as 0,916667 box.
QByteArray PendenteOnzeUnidades()
{
    QByteArray texto = TrocarTrecho(CPendentesJSON, "\"controla_lote\":true", "\"controla_lote\":false");
    texto = TrocarTrecho(texto, "\"quantidade_pedida_base\":\"120.000000\"",
                         "\"quantidade_pedida_base\":\"12.000000\"");
    texto = TrocarTrecho(texto,
                         "\"quantidade_recebida_base\":\"36.000000\",\"quantidade_saldo_base\":\"84.000000\"",
                         "\"quantidade_recebida_base\":\"1.000000\",\"quantidade_saldo_base\":\"11.000000\"");
    return TrocarTrecho(texto, "\"quantidade_saldo_apresentacao\":\"7.000000\"",
                        "\"quantidade_saldo_apresentacao\":\"0.916667\"");
}

// Product 42 as bought: the box of 12 and the unit.
const QByteArray CParafusoCompravel =
    "{\"id_produto\":42,\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"controla_"
    "estoque\":"
    "true,\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false,"
    "\"apresentacoes\":[{\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"},"
    "{\"id_produto_apresentacao\":421,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"fator_conversao\":\"1.000000\"}]}";

QString EstadoBotaoComLegenda(const TBotao *ABotao)
{
    if (ABotao->isHidden())
        return QString();
    return ABotao->text() + (ABotao->isEnabled() ? u" +"_s : u" -"_s);
}

void Apagar(QLineEdit *ACampo)
{
    ACampo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ACampo, Qt::Key_Delete);
}

struct TCasoOutroDocumento
{
    std::function<void(TCompraEntradaForm &)> Estragar; // on the NF-e, before going to the gift
    QString Mensagem;
};

struct TCasoBotoes
{
    QByteArray Situacao;
    QByteArray Modo; // the unit's mode; empty: the settings could not be read
    bool Conferida = false;
    QStringList Permissoes; // none: an administrator
    QString Finalizar;      // "caption +/-"; empty: hidden
    QString Conferir;
    QString Estornar;
    bool Pendente = false; // Editar and Excluir enabled
};

struct TCasoImportacao
{
    QByteArray Locais;
    int Status = 201;
    QByteArray Resposta;
    bool EscolheArquivo = true;
    QStringList Conversa;    // every window the person saw, in order
    bool Mostrada = false;   // the new entry opened
    bool ListaFalha = false; // the list cannot be read again after the upload
};

} // namespace

} // namespace tst_compra_entrada_form

Q_DECLARE_METATYPE(tst_compra_entrada_form::TCasoOutroDocumento)
Q_DECLARE_METATYPE(tst_compra_entrada_form::TCasoBotoes)
Q_DECLARE_METATYPE(tst_compra_entrada_form::TCasoImportacao)

namespace tst_compra_entrada_form {

class TTesteCompraEntradaForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TCompraEntradaForm> FPagina;
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<TRequisicaoGravada> Novas() { return Servidor().Requisicoes().mid(FMarca); }
    void Marcar() { FMarca = Servidor().QuantidadeRequisicoes(); }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    void TeclaPagina(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }
    // What the page sent beyond reading: "METHOD target body".
    QStringList Escritas()
    {
        QStringList escritas;
        for (const TRequisicaoGravada &r : Novas())
            if (r.Metodo != "GET" && !r.Alvo.startsWith("/v1/auth"))
                escritas.append(QString::fromUtf8(r.Metodo + ' ' + r.Alvo + ' ' + r.Corpo));
        return escritas;
    }

    // The page as the menu opens it in a unit of AModo (empty: its settings unreadable), the list and the
    // entry answering AEntrada.
    void Abrir(const QByteArray &AEntrada, const QByteArray &ALista, const QByteArray &AModo = "D",
               const QStringList &APermissoes = {})
    {
        Servidor().Rotear("GET", "/v1/compras/configuracao",
                          AModo.isEmpty() ? TRespostaRoteirizada::Json(500, "{}")
                                          : TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"" + AModo +
                                                                                "\",\"versao\":2}"));
        Servidor().Rotear("GET", "/v1/compras/entradas?*", TRespostaRoteirizada::Json(200, ALista));
        Servidor().Rotear("GET", "/v1/compras/entradas/5000000001",
                          TRespostaRoteirizada::Json(200, AEntrada));
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-locais",
                          TRespostaRoteirizada::Json(200, CLocaisJSON));
        Servidor().Rotear("GET", "/v1/compras/entradas/itens-pendentes?*",
                          TRespostaRoteirizada::Json(200, CPendentesJSON));
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-fornecedores/31",
                          TRespostaRoteirizada::Json(200, CFornecedorJSON));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TCompraEntradaForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"compras-entradas"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
            APermissoes, APermissoes.isEmpty(), pagina));
        FPagina.reset(static_cast<TCompraEntradaForm *>(pagina.Formulario));
        FPagina->resize(1280, 900);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
        Marcar();
    }

    // F5, then the stored entry opened from the list.
    void AbrirEntrada()
    {
        TeclaPagina(Qt::Key_F5);
        QCOMPARE(Grade()->rowCount(), 1);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
    }

    void Editar()
    {
        TeclaPagina(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

    void ClicarDocumento(int ALinha)
    {
        QTableWidget *grade = FPagina->grdSecaoDocumento;
        const QRect celula = grade->visualItemRect(grade->item(ALinha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(FPagina->IndiceDocumento(), ALinha);
    }

    // Runs a step of the person and answers what they read: every message, question and window in order,
    // and a refusal that reaches the program's error box. The answers scripted before stay for the step.
    static QStringList Conversa(TDialogosRoteirizados &ADialogos, const std::function<void()> &APasso)
    {
        const qsizetype antes = ADialogos.Chamadas().size();
        QString recusa;
        try {
            APasso();
        } catch (const Exception &E) {
            recusa = E.Message();
        }
        QStringList conversa;
        for (const TChamadaDialogo &chamada : ADialogos.Chamadas().mid(antes)) {
            switch (chamada.Tipo) {
            case TTipoChamadaDialogo::tcInformacao:
                conversa.append(u"informação: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcAviso:
                conversa.append(u"aviso: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcErro:
                conversa.append(u"erro: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcPergunta:
                conversa.append(u"pergunta: "_s + chamada.Texto);
                break;
            case TTipoChamadaDialogo::tcModal:
                conversa.append(u"janela: "_s + chamada.Titulo);
                break;
            }
        }
        if (!recusa.isEmpty())
            conversa.append(u"erro: "_s + recusa);
        return conversa;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours behind UTC, without summer time.
        qputenv("TZ", "<-03>3");
        tzset();
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        DefinirRelogioDocumento([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0), Qt::LocalTime); });
    }
    void cleanup()
    {
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        DefinirRelogioDocumento({});
    }
    void cleanupTestCase() { FSessao.reset(); }

    // An entry of two documents shows its totals whole, the entry's sum of both included.
    void totaisInteirosComDoisDocumentos()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        AbrirEntrada();
        QVERIFY(!FPagina->lblTotalEntrada->text().isEmpty());
        QCOMPARE(
            DefeitosDentroDe(FPagina.get(), FPagina->findChild<QWidget *>(u"pnlSecaoTotais"_s)).join(u"; "_s),
            QString());
    }

    // An entry of an NF-e (taxes, invoice lots, fiscal codes, GTIN and the line's own charges, a link) and a
    // gift reopened and saved sends back everything it read, each document line linked to its received line;
    // the server's answer reopened and saved again sends the very same bytes.
    void reabertaSalvaIgual()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        Servidor().Rotear("PUT", "/v1/compras/entradas/5000000001",
                          TRespostaRoteirizada::Json(200, EntradaJSON()));
        AbrirEntrada();
        QCOMPARE(FPagina->Documentos().size(), 2);
        QCOMPARE(FPagina->lblTotaisProdutos->text(), u"Produtos: "_s + Num(u"72,00"_s));
        QCOMPARE(FPagina->lblTotalDocumento->text(), u"Total do documento: "_s + Num(u"88,69"_s));
        QCOMPARE(FPagina->lblTotalEntrada->text(), u"Total da entrada (2 documentos): "_s + Num(u"88,69"_s));
        QCOMPARE(LinhaDaGrade(FPagina->grdSecaoDocumento, 0),
                 (QStringList{u"NFE"_s, u"1"_s, u"4521"_s, u"1"_s, Num(u"88,69"_s)}));
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"Parafuso"_s, u"Caixa"_s, u"3 CX"_s, Num(u"24,0000"_s), Num(u"72,00"_s),
                              u"DEP"_s, u"17"_s, u"1102"_s}));
        QVERIFY(!FPagina->btnAdicionarDocumento->isEnabled());

        for (int vez = 0; vez < 2; ++vez) {
            Editar();
            Marcar();
            TeclaPagina(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(Escritas(), QStringList{u"PUT /v1/compras/entradas/5000000001 "_s +
                                             QString::fromUtf8(CorpoReaberto())});
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        }
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
    }

    // A note the person does not touch goes back as the server holds it, byte for byte; one the person edits
    // is trimmed.
    void observacaoGuardadaNaGravacao_data() { LinhasObservacao(true); }
    void observacaoGuardadaNaGravacao()
    {
        QFETCH(TCasoObservacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        const QByteArray entrada = TrocarTrecho(EntradaJSON(), "\"observacao\":\"Doca 2\"",
                                                "\"observacao\":\"" + caso.Guardada + '"');
        Abrir(entrada, ListaJSON());
        Servidor().Rotear("PUT", "/v1/compras/entradas/5000000001", TRespostaRoteirizada::Json(200, entrada));
        AbrirEntrada();
        Editar();
        const QList<QByteArray> corpos =
            GravarComObservacao(FPagina.get(), FPagina->memObservacao, caso, Servidor());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(corpos.size(), 1);
        QVERIFY2(corpos.at(0).contains(",\"recebido_em_utc\":\"2026-12-11T13:45:00.250Z\"," +
                                       MembroObservacao(caso) + ",\"versao\":6,"),
                 corpos.at(0).constData());
    }

    // Another supplier chosen while editing: no line keeps an order item of the first one's orders, on
    // screen, in the other documents or among the received lines sent; nothing else changes.
    void outroFornecedorSemPedidos()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        Servidor().Rotear(
            "GET", "/v1/compras/entradas/opcoes-fornecedores/32",
            TRespostaRoteirizada::Json(200, TrocarTrecho(CFornecedorJSON, "\"id\":31", "\"id\":32")));
        Servidor().Rotear("PUT", "/v1/compras/entradas/5000000001",
                          TRespostaRoteirizada::Json(200, EntradaJSON()));
        AbrirEntrada();
        Editar();
        QLineEdit *codigo = FPagina->fraFornecedor->CampoCodigo();
        codigo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(codigo, u"32"_s);
        QTest::keyClick(codigo, Qt::Key_Tab);
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, 32);
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0).at(6), QString());
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        QByteArray esperado = TrocarTrecho(CorpoReaberto(), "\"id_fornecedor\":31", "\"id_fornecedor\":32");
        esperado =
            TrocarTrecho(esperado, "\"id_compra_pedido_item\":3000000011", "\"id_compra_pedido_item\":null");
        QCOMPARE(Escritas(),
                 QStringList{u"PUT /v1/compras/entradas/5000000001 "_s + QString::fromUtf8(esperado)});
    }

    // At save every document is checked, not only the one on screen: the NF-e spoiled and left for the gift
    // refuses the save with its own message, nothing is sent, and the NF-e comes back on screen.
    void outroDocumentoRecusado_data()
    {
        QTest::addColumn<TCasoOutroDocumento>("caso");
        QTest::newRow("sem número") << TCasoOutroDocumento{
            [](TCompraEntradaForm &APagina) { Apagar(APagina.edtNumeroDocumento); },
            u"Informe o numero do documento 1."_s};
        QTest::newRow("chave curta") << TCasoOutroDocumento{
            [](TCompraEntradaForm &APagina) { Digitar(APagina.edtChaveAcesso, u"123"_s); },
            u"A nota eletrônica exige a chave de acesso de 44 caracteres, com letras só nas posições do CNPJ "
            u"do emitente, e o documento interno não aceita chave."_s};
        QTest::newRow("frete com três casas") << TCasoOutroDocumento{
            [](TCompraEntradaForm &APagina) { Digitar(APagina.edtFrete, Num(u"10,005"_s)); },
            u"Informe um valor de frete válido e não negativo."_s};
        QTest::newRow("parcelas fora do total") << TCasoOutroDocumento{
            [](TCompraEntradaForm &APagina) { Digitar(APagina.edtFrete, Num(u"6,00"_s)); },
            u"A soma das parcelas precisa ser igual ao total do documento."_s};
    }

    void outroDocumentoRecusado()
    {
        QFETCH(TCasoOutroDocumento, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        AbrirEntrada();
        Editar();
        caso.Estragar(*FPagina);
        ClicarDocumento(1);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"INTERNO"_s);
        Marcar();
        const QStringList conversa =
            Conversa(*dialogos, [&] { TeclaPagina(Qt::Key_S, Qt::ControlModifier); });
        QCOMPARE(conversa, QStringList{u"aviso: "_s + caso.Mensagem});
        QCOMPARE(Escritas(), QStringList());
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->IndiceDocumento(), 0);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"NFE"_s);
    }

    // The charges typed recompute the document's total, its row and the entry's total at each key; a
    // document added is an internal one without payment and without key, and "Excluir" asks, then takes it
    // with its lines.
    void totaisEDocumentos()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        AbrirEntrada();
        Editar();
        Digitar(FPagina->edtFrete, Num(u"15"_s));
        QCOMPARE(FPagina->lblTotalDocumento->text(), u"Total do documento: "_s + Num(u"98,69"_s));
        QCOMPARE(LinhaDaGrade(FPagina->grdSecaoDocumento, 0).at(4), Num(u"98,69"_s));
        QCOMPARE(FPagina->lblTotalEntrada->text(), u"Total da entrada (2 documentos): "_s + Num(u"98,69"_s));
        QVERIFY(FPagina->btnRemoverDocumento->isEnabled());

        FPagina->btnAdicionarDocumento->click();
        QCOMPARE(FPagina->Documentos().size(), 3);
        QCOMPARE(FPagina->IndiceDocumento(), 2);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"INTERNO"_s);
        QVERIFY(FPagina->chkSemPagamento->isChecked());
        QVERIFY(!FPagina->edtChaveAcesso->isEnabled());
        QVERIFY(!FPagina->FSecaoPagamento->btnAdicionar()->isEnabled());
        QCOMPARE(FPagina->lblTotalEntrada->text(), u"Total da entrada (3 documentos): "_s + Num(u"98,69"_s));

        ClicarDocumento(0);
        QCOMPARE(FPagina->edtFrete->text(), Num(u"15,00"_s));
        dialogos->ResponderNao();
        FPagina->btnRemoverDocumento->click();
        QCOMPARE(FPagina->Documentos().size(), 3);
        dialogos->ResponderSim();
        FPagina->btnRemoverDocumento->click();
        QCOMPARE(dialogos->Chamadas().last().Texto,
                 u"Excluir o documento selecionado remove tambem as linhas dele. Confirma?"_s);
        QCOMPARE(FPagina->Documentos().size(), 2);
        QCOMPARE(FPagina->IndiceDocumento(), 0);
        QCOMPARE(FPagina->cmbTipoDocumento->currentText(), u"INTERNO"_s);
        QCOMPARE(FPagina->lblTotalEntrada->text(), u"Total da entrada (2 documentos): "_s + Num(u"0,00"_s));
        dialogos->ResponderSim();
        FPagina->btnRemoverDocumento->click();
        QCOMPARE(FPagina->Documentos().size(), 1);
        QVERIFY(!FPagina->btnRemoverDocumento->isEnabled());
        QCOMPARE(FPagina->btnRemoverDocumento->toolTip(), u"A entrada precisa de pelo menos um documento."_s);
        QCOMPARE(FPagina->lblTotalEntrada->text(), QString());
    }

    // "Pedidos" refuses without a supplier; with one it brings every pending item at the order's price and
    // the principal location. The 11 units left of a box come as 11 units, never 0,916667 box: the product's
    // presentations are asked for then, the price follows the unit, and the save links exactly 11 units to
    // the order item.
    void itensDosPedidos()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-produtos/42",
                          TRespostaRoteirizada::Json(200, CParafusoCompravel));
        Servidor().Rotear("POST", "/v1/compras/entradas", TRespostaRoteirizada::Json(201, EntradaJSON()));
        TeclaPagina(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(Conversa(*dialogos, [&] { FPagina->btnTrazerItensPedidosClick(); }),
                 QStringList{u"erro: Selecione o fornecedor antes de buscar os pedidos."_s});
        Servidor().Rotear("GET", "/v1/compras/entradas/itens-pendentes?*",
                          TRespostaRoteirizada::Json(200, PendenteOnzeUnidades()));
        QTest::keyClicks(FPagina->fraFornecedor->CampoCodigo(), u"31"_s);
        QTest::keyClick(FPagina->fraFornecedor->CampoCodigo(), Qt::Key_Tab);
        QCOMPARE(FPagina->fraFornecedor->ItemSelecionado().Id, 31);
        Marcar();
        FPagina->btnTrazerItensPedidos->click();
        QStringList lidos;
        for (const TRequisicaoGravada &r : Novas())
            lidos.append(QString::fromUtf8(r.Metodo + ' ' + r.Alvo));
        QCOMPARE(lidos, (QStringList{u"GET /v1/compras/entradas/itens-pendentes?id_fornecedor=31"_s,
                                     u"GET /v1/compras/entradas/opcoes-produtos/42"_s}));
        QCOMPARE(FPagina->Linhas().size(), 1);
        QCOMPARE(LinhaDaGrade(FPagina->FSecaoItens->Grade(), 0),
                 (QStringList{u"Parafuso"_s, u"Unidade"_s, u"11 UN"_s, Num(u"2,0000"_s), Num(u"22,00"_s),
                              u"DEP"_s, u"17"_s, QString()}));
        QCOMPARE(FPagina->lblTotalDocumento->text(), u"Total do documento: "_s + Num(u"22,00"_s));

        FPagina->cmbTipoDocumento->setCurrentIndex(FPagina->cmbTipoDocumento->findText(u"INTERNO"_s));
        Digitar(FPagina->edtNumeroDocumento, u"77"_s);
        Marcar();
        TeclaPagina(Qt::Key_S, Qt::ControlModifier);
        const QStringList escritas = Escritas();
        QCOMPARE(escritas.size(), 1);
        const QString corpo = escritas.at(0);
        QVERIFY2(corpo.contains(u"\"itens\":[{\"id_compra_pedido_item\":3000000011,\"id_local_estoque\":4,"
                                u"\"id_produto_apresentacao\":421,\"quantidade_apresentacao\":\"11.000000\","
                                u"\"observacao\":\"\",\"lotes\":[],\"series\":[]}]"_s),
                 qPrintable(corpo));
        QVERIFY2(
            corpo.contains(u"\"id_produto_apresentacao\":421,"_s) &&
                corpo.contains(u"\"quantidade_documento\":\"11.000000\",\"preco_unitario\":\"2.0000\","_s) &&
                corpo.contains(u"\"vinculos\":[{\"sequencia_item_entrada\":1,\"quantidade_base\":"
                               u"\"11.000000\"}]"_s),
            qPrintable(corpo));
    }

    // The footer while an entry is shown: "Finalizar" on a pending one, "Conferir" (or "Conferir de novo"
    // once counted) when the unit counts, "Estornar" on a finished one; each enabled with its right.
    void botoesPorSituacaoEModo_data()
    {
        QTest::addColumn<TCasoBotoes>("caso");
        const QStringList semConferir{u"COMPRA_ENTRADA.FINALIZAR"_s, u"COMPRA_ENTRADA.ALTERAR"_s,
                                      u"COMPRA_ENTRADA.EXCLUIR"_s};
        QTest::newRow("P direta") << TCasoBotoes{"P", "D", false, {}, u"Finalizar +"_s, {}, {}, true};
        QTest::newRow("P conferida, modo ilegível")
            << TCasoBotoes{"P", "", true, {}, u"Finalizar +"_s, {}, {}, true};
        QTest::newRow("P a conferir")
            << TCasoBotoes{"P", "C", false, {}, u"Finalizar +"_s, u"Conferir +"_s, {}, true};
        QTest::newRow("P conferida às cegas")
            << TCasoBotoes{"P", "G", true, {}, u"Finalizar +"_s, u"Conferir de novo +"_s, {}, true};
        QTest::newRow("P sem direito de conferir")
            << TCasoBotoes{"P", "G", false, semConferir, u"Finalizar +"_s, u"Conferir -"_s, {}, true};
        QTest::newRow("F") << TCasoBotoes{"F", "C", true, {}, {}, {}, u"Estornar +"_s, false};
        QTest::newRow("F sem direito de estornar")
            << TCasoBotoes{"F", "D", true, semConferir, {}, {}, u"Estornar -"_s, false};
        QTest::newRow("E") << TCasoBotoes{"E", "C", true, {}, {}, {}, {}, false};
    }

    void botoesPorSituacaoEModo()
    {
        QFETCH(TCasoBotoes, caso);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(caso.Situacao, caso.Conferida), ListaJSON(caso.Situacao), caso.Modo,
              caso.Permissoes);
        QCOMPARE(FPagina->ModoEntrada().ModoEntrada, QString::fromLatin1(caso.Modo));
        AbrirEntrada();
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnFinalizar), caso.Finalizar);
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnConferir), caso.Conferir);
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnEstornar), caso.Estornar);
        QCOMPARE(FPagina->findChild<TBotao *>(u"btnEditar"_s)->isEnabled(), caso.Pendente);
        QCOMPARE(FPagina->findChild<TBotao *>(u"btnExcluir"_s)->isEnabled(), caso.Pendente);
    }

    // Finishing without divergences asks first (No sends nothing); reversing asks a reason, a blank one
    // refused before any request and the one typed sent trimmed.
    void finalizarEEstornar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON(), ListaJSON());
        Servidor().Rotear("GET", "/v1/compras/entradas/5000000001/divergencias",
                          TRespostaRoteirizada::Json(200, "{\"divergencias\":[]}"));
        Servidor().Rotear("POST", "/v1/compras/entradas/5000000001/finalizar",
                          TRespostaRoteirizada::Json(200, EntradaJSON("F")));
        AbrirEntrada();
        const QString pergunta =
            u"pergunta: Finalizar a entrada lança o estoque e o custo, e ela não poderá mais "
            u"ser alterada. Confirma?"_s;
        Marcar();
        dialogos->ResponderNao();
        QCOMPARE(Conversa(*dialogos, [&] { FPagina->btnFinalizar->click(); }), QStringList{pergunta});
        QCOMPARE(Escritas(), QStringList());
        dialogos->ResponderSim();
        QCOMPARE(Conversa(*dialogos, [&] { FPagina->btnFinalizar->click(); }), QStringList{pergunta});
        QCOMPARE(Escritas(), QStringList{u"POST /v1/compras/entradas/5000000001/finalizar {\"versao\":6}"_s});
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnEstornar), u"Estornar +"_s);

        Servidor().Rotear("POST", "/v1/compras/entradas/5000000001/estornar",
                          TRespostaRoteirizada::Json(200, EntradaJSON("E")));
        Marcar();
        dialogos->ResponderModal([](QDialog *ADialogo) {
            static_cast<QInputDialog *>(ADialogo)->setTextValue(u"   "_s);
            return int(QDialog::Accepted);
        });
        QCOMPARE(
            Conversa(*dialogos, [&] { FPagina->btnEstornar->click(); }),
            (QStringList{u"janela: Estornar a entrada"_s, u"erro: O estorno da entrada exige um motivo."_s}));
        QCOMPARE(Escritas(), QStringList());
        dialogos->ResponderModal([](QDialog *ADialogo) {
            static_cast<QInputDialog *>(ADialogo)->setTextValue(u"  Nota em duplicidade "_s);
            return int(QDialog::Accepted);
        });
        FPagina->btnEstornar->click();
        QCOMPARE(Escritas(), QStringList{u"POST /v1/compras/entradas/5000000001/estornar {\"versao\":6,"
                                         u"\"motivo\":\"Nota em duplicidade\"}"_s});
        QCOMPARE(Controle<TSelo>(FPagina.get(), "FSeloSituacao")->Texto(), u"Estornada"_s);
    }

    // Settings that could not be read as the page opened are read again when an entry is shown: a unit that
    // counts then shows "Conferir"; still unreadable, the person is told, once, why the count may be missing.
    void configuracaoIlegivelLidaDeNovo_data()
    {
        QTest::addColumn<bool>("lida");
        QTest::newRow("lida ao abrir a entrada") << true;
        QTest::newRow("ilegível de novo") << false;
    }
    void configuracaoIlegivelLidaDeNovo()
    {
        QFETCH(bool, lida);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON("P", false), ListaJSON(), QByteArray());
        if (lida)
            Servidor().Rotear("GET", "/v1/compras/configuracao",
                              TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"C\",\"versao\":2}"));
        AbrirEntrada();
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnConferir), lida ? u"Conferir +"_s : QString());
        TeclaPagina(Qt::Key_Escape);
        AbrirEntrada();
        const QList<TChamadaDialogo> avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), lida ? 0 : 1);
        if (!lida)
            QVERIFY2(avisos.at(0).Texto.startsWith(
                         u"Não foi possível ler as configurações de compra da unidade"_s),
                     qPrintable(avisos.at(0).Texto));
    }

    // "Conferir" in a unit that counts blind: the invoice's quantities are not shown; the screws counted as
    // they came go with their lots, the drill that did not arrive goes as 0 without its serials, and the
    // entry answered is shown.
    void conferir()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir(EntradaJSON("P", false), ListaJSON(), "G");
        Servidor().Rotear("POST", "/v1/compras/entradas/5000000001/conferir",
                          TRespostaRoteirizada::Json(200, EntradaJSON()));
        AbrirEntrada();
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnConferir), u"Conferir +"_s);
        QString esperado;
        dialogos->ResponderModal([&esperado](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            auto *dialogo = static_cast<TfrmCompraConferencia *>(ADialogo);
            esperado = dialogo->grdItens->horizontalHeaderItem(TfrmCompraConferencia::ccEsperado)->text() +
                       u"|"_s + dialogo->grdItens->item(0, TfrmCompraConferencia::ccEsperado)->text();
            for (const auto &[linha, texto] : {std::pair{0, u"3"_s}, std::pair{1, u"0"_s}}) {
                dialogo->grdItens->setFocus(Qt::TabFocusReason);
                dialogo->grdItens->setCurrentCell(linha, TfrmCompraConferencia::ccContado);
                DigitarNoFoco(texto);
                TeclaNoFoco(Qt::Key_Tab);
            }
            // Blind, the lots are typed as found: none of the entry's comes pre-filled.
            dialogo->grdItens->setCurrentCell(0, TfrmCompraConferencia::ccContado);
            QTest::mouseClick(dialogo->btnRastreio, Qt::LeftButton);
            Ativar(ADialogo);
            QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
            return ADialogo->result();
        });
        QStringList lotesAbertos;
        dialogos->ResponderModal([&lotesAbertos](QDialog *ADialogo) {
            if (!Ativar(ADialogo))
                return int(QDialog::Rejected);
            auto *rastreio = static_cast<TfrmCompraConferenciaRastreio *>(ADialogo);
            TEditorRastreabilidade *editor = rastreio->pnlRastreabilidade;
            lotesAbertos = TextosLinhasGrade(editor->grdLotes);
            editor->grdLotes->setFocus(Qt::TabFocusReason);
            editor->grdLotes->setCurrentCell(0, 0);
            for (const QString &celula : {u"L-1"_s, u"11/2026"_s, u"30/11/2027"_s, u"24"_s}) {
                DigitarNoFoco(celula);
                TeclaNoFoco(Qt::Key_Tab);
            }
            QTest::mouseClick(editor->btnAdicionarLote, Qt::LeftButton);
            for (const QString &celula : {u"L-2"_s, QString(), u"2028"_s, u"12"_s}) {
                DigitarNoFoco(celula);
                TeclaNoFoco(Qt::Key_Tab);
            }
            QTest::mouseClick(rastreio->btnConfirmar(), Qt::LeftButton);
            return ADialogo->result();
        });
        Marcar();
        QCOMPARE(Conversa(*dialogos, [&] { FPagina->btnConferir->click(); }),
                 (QStringList{
                     u"janela: Conferência da entrada 88"_s, u"janela: Lotes e séries do que foi contado"_s,
                     u"informação: Conferência registrada. A entrada passou a valer o que foi contado."_s}));
        QCOMPARE(esperado, u"|"_s);
        QCOMPARE(lotesAbertos, QStringList{u" |  |  | "_s});
        QCOMPARE(Escritas(),
                 QStringList{
                     u"POST /v1/compras/entradas/5000000001/conferir {\"versao\":6,\"itens\":[{"_s
                     u"\"sequencia\":1,\"id_local_estoque\":4,\"quantidade_apresentacao\":\"3.000000\","_s +
                     QString::fromUtf8(
                         TrocarTrecho(CLotesEntrada, "\"id_produto_lote\":800", "\"id_produto_lote\":null")) +
                     u",\"series\":[]},{\"sequencia\":2,\"id_local_estoque\":5,"_s
                     u"\"quantidade_apresentacao\":\"0.000000\",\"observacao\":\"Caixa amassada\","_s
                     u"\"lotes\":[],\"series\":[]}]}"_s});
        QCOMPARE(EstadoBotaoComLegenda(FPagina->btnConferir), u"Conferir de novo +"_s);
    }

    // "Importar XML": no active location warns before any file is asked; a supplier the server does not
    // know is told with the invoice's issuer; an upload opens the new entry and says how many lines were
    // recognised.
    void importacao_data()
    {
        QTest::addColumn<TCasoImportacao>("caso");
        QTest::newRow("sem local") << TCasoImportacao{
            "{\"dados\":[]}",
            201,
            {},
            false,
            {u"aviso: Nenhum local de estoque ativo nesta unidade. Cadastre o local antes de importar a nota."_s},
            false};
        QTest::newRow("arquivo não escolhido")
            << TCasoImportacao{CLocaisJSON, 201, {}, false, {u"janela: Escolha o XML da nota"_s}, false};
        QTest::newRow("fornecedor desconhecido") << TCasoImportacao{
            CLocaisJSON,
            422,
            "{\"codigo\":\"COMPRA_NFE_FORNECEDOR_AUSENTE\",\"mensagem\":\"Fornecedor n\\u00e3o cadastrado.\","
            "\"emitente\":{\"cpf_cnpj\":\"12345678000190\",\"razao_social\":\"Atacad\\u00e3o Paulista Ltda\","
            "\"nome_cidade\":\"Campinas\",\"sigla_estado\":\"SP\"}}",
            true,
            {u"janela: Escolha o XML da nota"_s, u"aviso: Fornecedor não cadastrado.\r\n\r\nCNPJ: "
                                                 u"12345678000190\r\nRazão social: Atacadão Paulista "
                                                 u"Ltda\r\nCidade: Campinas/SP"_s},
            false};
        QTest::newRow("3 de 5 reconhecidos") << TCasoImportacao{
            CLocaisJSON,
            201,
            "{\"id_entrada\":5000000001,\"chave_acesso\":\"x\",\"itens_da_nota\":5,\"itens_reconhecidos\":3}",
            true,
            {u"janela: Escolha o XML da nota"_s, u"informação: A nota tem 5 itens e o Quelvora reconheceu 3. "
                                                 u"Escolha o produto das linhas restantes "
                                                 u"antes de finalizar a entrada."_s},
            true};
        QTest::newRow("todos reconhecidos") << TCasoImportacao{
            CLocaisJSON,
            201,
            "{\"id_entrada\":5000000001,\"chave_acesso\":\"x\",\"itens_da_nota\":2,\"itens_reconhecidos\":2}",
            true,
            {u"janela: Escolha o XML da nota"_s,
             u"informação: Todos os itens da nota foram reconhecidos. Confira o que chegou e finalize a "
             u"entrada."_s},
            true};
        // The entry exists once the server answered: a list that cannot be read again is a warning, and
        // the new entry still opens with what was recognised, so nobody imports the invoice twice.
        QTest::newRow("lista que não relê") << TCasoImportacao{
            CLocaisJSON,
            201,
            "{\"id_entrada\":5000000001,\"chave_acesso\":\"x\",\"itens_da_nota\":5,\"itens_reconhecidos\":3}",
            true,
            {u"janela: Escolha o XML da nota"_s,
             u"informação: A nota tem 5 itens e o Quelvora reconheceu 3. Escolha o produto das linhas "
             u"restantes antes de finalizar a entrada."_s,
             u"aviso: O documento foi criado, mas a tela não pôde ser atualizada.\n\nLista indisponível."_s},
            true,
            true};
    }

    void importacao()
    {
        QFETCH(TCasoImportacao, caso);
        TDialogosRoteirizadosInstalados dialogos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(u"nota.xml"_s);
        QFile xml(arquivo);
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write("<nfeProc/>");
        xml.close();
        Abrir(EntradaJSON(), ListaJSON());
        Servidor().Rotear("GET", "/v1/compras/entradas/opcoes-locais",
                          TRespostaRoteirizada::Json(200, caso.Locais));
        Servidor().Rotear("POST", "/v1/compras/entradas/importacoes-xml",
                          TRespostaRoteirizada::Json(caso.Status, caso.Resposta));
        if (caso.ListaFalha)
            Servidor().Rotear(
                "GET", "/v1/compras/entradas?*",
                TRespostaRoteirizada::Json(
                    503, "{\"codigo\":\"INDISPONIVEL\",\"mensagem\":\"Lista indispon\\u00edvel.\"}"));
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            if (!caso.EscolheArquivo)
                return int(QDialog::Rejected);
            static_cast<QFileDialog *>(ADialogo)->selectFile(arquivo);
            return int(QDialog::Accepted);
        });
        Marcar();
        QAction *importar = FPagina->FMenuNovo->findChild<QAction *>(u"FItemImportarXML"_s);
        QVERIFY(importar && importar->isEnabled());
        QCOMPARE(Conversa(*dialogos, [&] { importar->trigger(); }), caso.Conversa);
        QCOMPARE(FPagina->EstadoCrud(), caso.Mostrada ? ecVisualizando : ecNavegando);
        const QList<TRequisicaoGravada> novas = Novas();
        const bool enviou =
            std::any_of(novas.cbegin(), novas.cend(),
                        [](const TRequisicaoGravada &ARequisicao) { return ARequisicao.Metodo == "POST"; });
        QCOMPARE(enviou, caso.EscolheArquivo);
        if (caso.Mostrada)
            QCOMPARE(FPagina->TextoIdentificacao(), u"Entrada de compra nº 88"_s);
    }
};

QUELVORA_TESTE_MAIN(tst_compra_entrada_form, TTesteCompraEntradaForm)

} // namespace tst_compra_entrada_form

#include "tst_compra_entrada_form.moc"
