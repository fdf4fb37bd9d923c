// The goods receipt's line dialog run as the entry page runs it, answered through the dialog seam against
// the fake server and driven with keys: the rules as one table (the marks and the tab shown on a refusal,
// or the line an acceptance builds), an invoice line without product matched to one, the purchase order
// items offered and chosen, stored lines that keep what the dialog does not edit, and Cancelar.
#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/pesquisa_frame.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "tests/purchasing-stock/compra_entrada_formas_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/quantidade_base_teste.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_entrada_item_form {

namespace {

QByteArray Apresentacao(int AId, const char *ADescricao, const char *ASigla, int ACasas, const char *AFator)
{
    return "{\"id_produto_apresentacao\":" + QByteArray::number(AId) + ",\"descricao_apresentacao\":\"" +
           ADescricao + "\",\"sigla_unidade_medida\":\"" + ASigla +
           "\",\"casas_decimais_quantidade\":" + QByteArray::number(ACasas) + ",\"fator_conversao\":\"" +
           AFator + "\"}";
}

QByteArray Produto(int AId, const char *ADescricao, const char *ARastreio,
                   const QByteArrayList &AApresentacoes)
{
    return "{\"id_produto\":" + QByteArray::number(AId) + ",\"codigo_interno\":\"SKU-" +
           QByteArray::number(AId) + "\",\"descricao_produto\":\"" + ADescricao +
           "\",\"controla_estoque\":true," + ARastreio + ",\"apresentacoes\":[" + AApresentacoes.join(',') +
           "]}";
}

// Product 10 "Arruela", not traced: Unidade (UN, no decimals), Quilo (KG, 3 decimals), Caixa (CX of 12, no
// decimals). Product 42 "Parafuso", traced by lots and expiry: Caixa (CX of 12), Unidade (UN). Product 55
// "Celular", traced by serial numbers: Unidade (UN).
const QByteArray CArruela = Produto(
    10, "Arruela", "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":false",
    {Apresentacao(100, "Unidade", "UN", 0, "1.000000"), Apresentacao(101, "Quilo", "KG", 3, "1.000000"),
     Apresentacao(102, "Caixa", "CX", 0, "12.000000")});
const QByteArray CParafuso = Produto(
    42, "Parafuso", "\"controla_lote\":true,\"controla_validade\":true,\"controla_numero_serie\":false",
    {Apresentacao(420, "Caixa", "CX", 0, "12.000000"), Apresentacao(421, "Unidade", "UN", 0, "1.000000")});
const QByteArray CCelular = Produto(
    55, "Celular", "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":true",
    {Apresentacao(550, "Unidade", "UN", 0, "1.000000")});

TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

const QList<TCompraEntradaOpcaoLocal> CLocais = {{5, u"LOJ"_s, u"Loja"_s, false},
                                                 {4, u"DEP"_s, u"Depósito"_s, true}};

TCompraEntradaItemPendentePedido ItemPendente(qint64 AId, qint64 ANumero, int AProduto, int AApresentacao,
                                              const QString &ASigla, int ACasas, const char *AFator,
                                              const char *ASaldo, const char *APreco)
{
    TCompraEntradaItemPendentePedido item;
    item.IdCompraPedidoItem = AId;
    item.IdCompraPedido = ANumero * 10;
    item.NumeroPedido = ANumero;
    item.IdProduto = AProduto;
    item.IdProdutoApresentacao = AApresentacao;
    item.SiglaUnidadeMedida = ASigla;
    item.CasasDecimaisQuantidade = ACasas;
    item.FatorConversao = D(AFator);
    item.PrecoUnitario = D(APreco);
    item.QuantidadeSaldoApresentacao = D(ASaldo);
    item.QuantidadeSaldoBase = item.QuantidadeSaldoApresentacao * item.FatorConversao;
    return item;
}

// 7,5 boxes left of order 1500 in a presentation without decimals, and an item of another product.
const QList<TCompraEntradaItemPendentePedido> CPendentes = {
    ItemPendente(901, 1500, 10, 102, u"CX"_s, 0, "12", "7.5", "25.5"),
    ItemPendente(903, 1502, 42, 420, u"CX"_s, 0, "12", "2", "40")};

void Tecla(Qt::Key ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), ATecla, AModificadores);
}

void Digitar(const QString &ATexto)
{
    for (const QChar caractere : ATexto) {
        if (caractere == u'\n')
            Tecla(Qt::Key_Return);
        else
            QTest::keyClicks(QApplication::focusWidget(), QString(caractere));
    }
}

void SubstituirTexto(QWidget *ACampo, const QString &ATexto)
{
    ACampo->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_Delete);
    Digitar(ATexto);
}

void EscolherProduto(TfrmCompraEntradaItem *ADialogo, int AId)
{
    // Digits only, into the empty code: any other key typed there opens the search.
    ADialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), QString::number(AId));
    Tecla(Qt::Key_Tab);
}

// The list's item AIndice chosen from the keyboard, as a person does it.
void EscolherNaLista(QComboBox *ALista, int AIndice)
{
    ALista->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Home);
    for (int i = 0; i < AIndice; ++i)
        Tecla(Qt::Key_Down);
}

// The lots tab shown, then row by row: the first row from its "Lote" cell, each further row through
// Adicionar; each cell typed, then Tab to the next one.
void DigitarLotes(TfrmCompraEntradaItem *ADialogo, const QList<QStringList> &ALotes)
{
    ADialogo->pgcLinha->setCurrentWidget(ADialogo->tabRastreio);
    for (qsizetype linha = 0; linha < ALotes.size(); ++linha) {
        if (linha == 0) {
            ADialogo->grdLotes->setCurrentCell(0, 0);
            ADialogo->grdLotes->setFocus(Qt::TabFocusReason);
        } else
            QTest::mouseClick(ADialogo->btnAdicionarLote, Qt::LeftButton);
        for (const QString &celula : ALotes.at(linha)) {
            Digitar(celula);
            Tecla(Qt::Key_Tab);
        }
    }
}

QStringList Itens(const QComboBox *ALista)
{
    QStringList itens;
    for (int i = 0; i < ALista->count(); ++i)
        itens.append(ALista->itemText(i));
    return itens;
}

// What the dialog edits, as one comparable text.
QString Resumo(const TCompraEntradaLinha &ALinha)
{
    QStringList partes{u"pedido %1/%2"_s.arg(ALinha.IdCompraPedidoItem).arg(ALinha.NumeroPedido),
                       u"local %1 %2 %3"_s.arg(ALinha.IdLocalEstoque)
                           .arg(ALinha.CodigoLocalEstoque, ALinha.DescricaoLocalEstoque),
                       u"%1/%2 %3 %4"_s.arg(ALinha.IdProduto)
                           .arg(ALinha.IdProdutoApresentacao)
                           .arg(ALinha.DescricaoApresentacao, ALinha.SiglaUnidadeMedida),
                       ALinha.Quantidade.ParaTextoInvariante() + u'/' +
                           ALinha.QuantidadeRecebida.ParaTextoInvariante() + u" x "_s +
                           ALinha.FatorConversao.ParaTextoInvariante(),
                       ALinha.PrecoUnitario.ParaTextoInvariante(),
                       u"cfop "_s + ALinha.CFOP,
                       ALinha.ValorIPI.ParaTextoInvariante() + u'/' + ALinha.ValorICMS.ParaTextoInvariante() +
                           u'/' + ALinha.ValorICMSST.ParaTextoInvariante()};
    for (const TRastreabilidadeLote &lote : ALinha.Lotes)
        partes.append(u"lote "_s + lote.Codigo + u' ' + lote.FabricadoEm.ParaTextoInvariante() + u' ' +
                      lote.ValidoAte.ParaTextoInvariante() + u' ' +
                      lote.QuantidadeBase.ParaTextoInvariante());
    for (const TRastreabilidadeSerie &serie : ALinha.Series)
        partes.append(u"série "_s + serie.Numero +
                      (serie.CodigoLote.isEmpty() ? QString() : u'@' + serie.CodigoLote));
    return partes.join(u" | "_s);
}

// What the dialog does not edit and must pass through, as one comparable text.
QString Intocado(const TCompraEntradaLinha &ALinha)
{
    QStringList partes{ALinha.CodigoFornecedor,
                       ALinha.DescricaoFornecedor,
                       ALinha.NCM,
                       ALinha.CEST,
                       ALinha.OrigemMercadoria,
                       ALinha.GTIN,
                       ALinha.UnidadeFornecedor,
                       ALinha.ValorDescontoItem.ParaTextoInvariante(),
                       ALinha.ValorFreteItem.ParaTextoInvariante(),
                       ALinha.ValorSeguroItem.ParaTextoInvariante(),
                       ALinha.ValorOutrasDespesasItem.ParaTextoInvariante(),
                       ALinha.Bonificacao ? u"bonificação"_s : u"comprado"_s,
                       ALinha.ObservacaoDocumento,
                       ALinha.Observacao};
    for (const TCompraDocumentoGravacaoTributo &tributo : ALinha.Tributos)
        partes.append(tributo.TipoTributo + u' ' + tributo.CodigoSituacao + u' ' +
                      tributo.ValorTributo.ParaTextoInvariante());
    for (const TCompraDocumentoGravacaoLote &lote : ALinha.LotesDaNota)
        partes.append(lote.CodigoLote + u' ' + lote.QuantidadeLote.ParaTextoInvariante() + u' ' +
                      lote.ValidoAte.toString(Qt::ISODate));
    return partes.join(u" | "_s);
}

// An invoice line as an uploaded NF-e brings it: everything the invoice said, and no product.
TCompraEntradaLinha LinhaDaNota()
{
    TCompraEntradaLinha linha;
    linha.IdLocalEstoque = 5;
    linha.CodigoFornecedor = u"F-778"_s;
    linha.DescricaoFornecedor = u"ARRUELA LISA 3/8 ZINC"_s;
    linha.NCM = u"73182200"_s;
    linha.CEST = u"1000100"_s;
    linha.OrigemMercadoria = u"0"_s;
    linha.GTIN = u"7891234567895"_s;
    linha.UnidadeFornecedor = u"PC"_s;
    linha.ValorDescontoItem = D("1.1");
    linha.ValorFreteItem = D("2.2");
    linha.ValorSeguroItem = D("0.3");
    linha.ValorOutrasDespesasItem = D("0.4");
    linha.Bonificacao = true;
    linha.ObservacaoDocumento = u"Item da nota 3"_s;
    linha.Observacao = u"Conferir embalagem"_s;
    linha.Tributos = {{u"IPI"_s, u"50"_s, D("32"), D("5"), D("1.6"), D("0")}};
    linha.LotesDaNota = {{u"NF-L1"_s, D("10"), QDate(2026, 1, 5), QDate(2027, 1, 5)}};
    linha.Quantidade = D("10");
    linha.PrecoUnitario = D("3.2");
    linha.CFOP = u"5102"_s;
    linha.ValorIPI = D("1.6");
    return linha;
}

// A stored line of APresentacao of AProduto with the invoice's data, at location 5.
TCompraEntradaLinha LinhaGuardada(int AProduto, int AApresentacao, const QString &ADescricao,
                                  const QString &ASigla, const char *AFator, const char *AQuantidade)
{
    TCompraEntradaLinha linha = LinhaDaNota();
    linha.IdProduto = AProduto;
    linha.CodigoInterno = u"SKU-"_s + QString::number(AProduto);
    linha.DescricaoProduto = u"Produto "_s + QString::number(AProduto);
    linha.IdProdutoApresentacao = AApresentacao;
    linha.DescricaoApresentacao = ADescricao;
    linha.SiglaUnidadeMedida = ASigla;
    linha.ControlaEstoque = true;
    linha.FatorConversao = D(AFator);
    linha.Quantidade = D(AQuantidade);
    linha.QuantidadeRecebida = linha.Quantidade;
    linha.CodigoLocalEstoque = u"LOJ"_s;
    linha.DescricaoLocalEstoque = u"Loja"_s;
    return linha;
}

const QString CProduto = u"fraProduto: Selecione o produto."_s;
const QString CApresentacao = u"cmbApresentacao: Selecione a apresentação."_s;
const QString CQuantidade =
    u"edtQuantidade: Informe uma quantidade positiva, com as casas decimais permitidas pela apresentação."_s;
const QString CPreco = u"edtPrecoUnitario: Informe o preço unitário da nota, sem valor negativo."_s;
const QString CCFOP = u"edtCFOP: O CFOP deve ter quatro dígitos."_s;
const QString CIPI = u"edtIPI: Informe um valor de IPI válido e não negativo."_s;
const QString CICMS = u"edtICMS: Informe um valor de ICMS válido e não negativo."_s;
const QString CICMSST = u"edtICMSST: Informe um valor de ICMS-ST válido e não negativo."_s;
const QString CLotes =
    u"grdLotes: Informe lotes válidos, com quantidades que totalizem a quantidade-base recebida."_s;
const QString CSeries = u"memSeries: Informe um número de série para cada unidade-base recebida."_s;

struct TCasoRegra
{
    const char *Nome;
    int Produto;      // 0: none typed
    int Apresentacao; // the presentation's place in the list
    QString Quantidade;
    QString Preco;
    QString CFOP;
    QStringList Tributos; // IPI, ICMS, ICMS-ST
    QList<QStringList> Lotes;
    QString Series;
    // Accepted: the line built (Resumo); refused: every mark, then the tab shown.
    QString Esperado;
};

const QStringList CSemTributos = {QString(), QString(), QString()};
const QString CArruelaAceita = u"pedido 0/0 | local 4 DEP Depósito | 10/101 Quilo KG | "_s;

const QList<TCasoRegra> &CasosRegras()
{
    static const QList<TCasoRegra> casos = {
        {"sem produto",
         0,
         0,
         u"1"_s,
         u"1"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CProduto + u" / "_s + CApresentacao + u" @ tabItem"_s},
        {"1,5 sem casas decimais",
         10,
         0,
         u"1,5"_s,
         u"2"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CQuantidade + u" @ tabItem"_s},
        {"1,125 com três casas, CFOP vazio",
         10,
         1,
         u"1,125"_s,
         u"2"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CArruelaAceita + u"1.125/1.125 x 1 | 2 | cfop  | 0/0/0"_s},
        {"quantidade zero",
         10,
         1,
         u"0"_s,
         u"2"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CQuantidade + u" @ tabItem"_s},
        {"preço com cinco casas",
         10,
         1,
         u"1"_s,
         u"10,12345"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CPreco + u" @ tabItem"_s},
        {"preço vazio",
         10,
         1,
         u"1"_s,
         QString(),
         QString(),
         CSemTributos,
         {},
         QString(),
         CPreco + u" @ tabItem"_s},
        {"preço negativo",
         10,
         1,
         u"1"_s,
         u"-1"_s,
         QString(),
         CSemTributos,
         {},
         QString(),
         CPreco + u" @ tabItem"_s},
        {"CFOP de três dígitos",
         10,
         1,
         u"1"_s,
         u"2"_s,
         u"510"_s,
         CSemTributos,
         {},
         QString(),
         CCFOP + u" @ tabItem"_s},
        {"CFOP com letra",
         10,
         1,
         u"1"_s,
         u"2"_s,
         u"51a2"_s,
         CSemTributos,
         {},
         QString(),
         CCFOP + u" @ tabItem"_s},
        {"IPI com três casas",
         10,
         1,
         u"1"_s,
         u"2"_s,
         QString(),
         {u"1,005"_s, QString(), QString()},
         {},
         QString(),
         CIPI + u" @ tabItem"_s},
        {"ICMS negativo e ICMS-ST ilegível",
         10,
         1,
         u"1"_s,
         u"2"_s,
         QString(),
         {QString(), u"-1"_s, u"abc"_s},
         {},
         QString(),
         CICMS + u" / "_s + CICMSST + u" @ tabItem"_s},
        {"valores da nota",
         10,
         1,
         u"1"_s,
         u"10,1234"_s,
         u"5102"_s,
         {u"1,50"_s, u"0"_s, u"2,25"_s},
         {},
         QString(),
         CArruelaAceita + u"1/1 x 1 | 10.1234 | cfop 5102 | 1.5/0/2.25"_s},
        {"2 caixas de 12 em lotes de 24",
         42,
         0,
         u"2"_s,
         u"40"_s,
         QString(),
         CSemTributos,
         {{u"L1"_s, u"01/2026"_s, u"12/2027"_s, u"10"_s}, {u"L2"_s, QString(), u"2028"_s, u"14"_s}},
         QString(),
         u"pedido 0/0 | local 4 DEP Depósito | 42/420 Caixa CX | 2/2 x 12 | 40 | cfop  | 0/0/0 | "
         u"lote L1 2026-01 2027-12 10 | lote L2  2028 14"_s},
        {"2 caixas de 12 em lotes de 20",
         42,
         0,
         u"2"_s,
         u"40"_s,
         QString(),
         CSemTributos,
         {{u"L1"_s, QString(), u"2027"_s, u"10"_s}, {u"L2"_s, QString(), u"2028"_s, u"10"_s}},
         QString(),
         CLotes + u" @ tabRastreio"_s},
        {"lote com sete casas",
         42,
         1,
         u"1"_s,
         u"40"_s,
         QString(),
         CSemTributos,
         {{u"L1"_s, QString(), u"2027"_s, u"1,1234567"_s}},
         QString(),
         CLotes + u" @ tabRastreio"_s},
        {"fabricado depois de vencer",
         42,
         1,
         u"24"_s,
         u"40"_s,
         QString(),
         CSemTributos,
         {{u"L1"_s, u"05/2027"_s, u"01/2027"_s, u"24"_s}},
         QString(),
         CLotes + u" @ tabRastreio"_s},
        {"lote sem validade",
         42,
         1,
         u"24"_s,
         u"40"_s,
         QString(),
         CSemTributos,
         {{u"L1"_s, QString(), QString(), u"24"_s}},
         QString(),
         CLotes + u" @ tabRastreio"_s},
        // The traceability tab holds a refusal too, so it is the one shown.
        {"preço vazio e lote curto",
         42,
         1,
         u"24"_s,
         QString(),
         QString(),
         CSemTributos,
         {{u"L1"_s, QString(), u"2027"_s, u"23"_s}},
         QString(),
         CPreco + u" / "_s + CLotes + u" @ tabRastreio"_s},
        {"uma série por unidade",
         55,
         0,
         u"2"_s,
         u"900"_s,
         QString(),
         CSemTributos,
         {},
         u"SN-1\nSN-2"_s,
         u"pedido 0/0 | local 4 DEP Depósito | 55/550 Unidade UN | 2/2 x 1 | 900 | cfop  | 0/0/0 | série "
         u"SN-1 | "
         u"série SN-2"_s},
        {"série faltando",
         55,
         0,
         u"2"_s,
         u"900"_s,
         QString(),
         CSemTributos,
         {},
         u"SN-1"_s,
         CSeries + u" @ tabRastreio"_s},
    };
    return casos;
}

// What a person does to a stored line before Confirmar.
enum TEdicaoForma
{
    efNada,
    efCFOP,
    efLocal,
    efQuantidade
};

struct TCasoForma
{
    const char *Nome;
    int Forma; // in FormasEntrada()
    TEdicaoForma Edicao;
    // efQuantidade: the quantity typed, and what the invoice line then charges.
    QString Digitado;
    const char *Cobrado;
};

// Edits that leave what arrived alone, over every stored shape, and a typed quantity over the plain ones.
const QList<TCasoForma> &CasosFormas()
{
    static QList<TCasoForma> casos;
    if (!casos.isEmpty())
        return casos;
    for (int forma = 0; forma < FormasEntrada().size(); ++forma)
        for (const auto &[edicao, nome] :
             {std::pair{efNada, "nada"}, std::pair{efCFOP, "CFOP"}, std::pair{efLocal, "local"}})
            casos.append({nome, forma, edicao, QString(), nullptr});
    // A count that differs from the invoice keeps the invoice; otherwise the typed quantity is both.
    casos.append({"quantidade", 0, efQuantidade, u"4"_s, "10"});
    casos.append({"quantidade", 3, efQuantidade, u"3"_s, "3"});
    casos.append({"quantidade", 6, efQuantidade, u"2"_s, "2"});
    casos.append({"quantidade", 7, efQuantidade, u"9"_s, "9"});
    return casos;
}

} // namespace

class TTesteCompraEntradaItemForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

    // Runs Execute through the seam with the demo's locations and pending items, handing the shown dialog to
    // AConduzir; the answer is Execute's.
    bool Executar(TCompraEntradaLinha &ALinha, bool ANovo,
                  const std::function<void(TfrmCompraEntradaItem *)> &AConduzir,
                  const QList<TCompraEntradaItemPendentePedido> &APendentes = CPendentes)
    {
        TDialogosRoteirizadosInstalados dialogos;
        dialogos->ResponderModal([&](QDialog *ADialogo) {
            return Conduzir(ADialogo, [&](QDialog *AAberto) {
                if (AtivarDialogo(AAberto))
                    AConduzir(static_cast<TfrmCompraEntradaItem *>(AAberto));
            });
        });
        const TCompraEntradaAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        const bool confirmado =
            TfrmCompraEntradaItem::Execute(nullptr, &api, CLocais, APendentes, ALinha, ANovo);
        [&] { QCOMPARE(dialogos->ChamadasSemRoteiro(), 0); }();
        return confirmado;
    }

    // Confirmar clicked: the marks of the item tab, then of the traceability tab, and the tab the refusal
    // showed.
    static QString Confirmar(TfrmCompraEntradaItem *ADialogo)
    {
        QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        const QString mostrada = ADialogo->pgcLinha->currentWidget()->objectName();
        QStringList marcas;
        for (QWidget *aba : {ADialogo->tabItem, ADialogo->tabRastreio}) {
            ADialogo->pgcLinha->setCurrentWidget(aba);
            if (const QString daAba = MarcasComMensagens(ADialogo); !daAba.isEmpty())
                marcas.append(daAba);
        }
        return marcas.join(u" / "_s) + u" @ "_s + mostrada;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(FormatSettings().DecimalSeparator, u',');
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
        const QByteArray rota = "/v1/compras/entradas/opcoes-produtos/";
        Servidor().Rotear("GET", rota + "10", TRespostaRoteirizada::Json(200, CArruela));
        Servidor().Rotear("GET", rota + "42", TRespostaRoteirizada::Json(200, CParafuso));
        Servidor().Rotear("GET", rota + "55", TRespostaRoteirizada::Json(200, CCelular));
    }

    void cleanupTestCase() { FSessao.reset(); }

    // A new line opens under its title on the item tab, the principal location chosen, no order item, and no
    // traceability tab until a traced product is chosen.
    void novaAbreNoItem()
    {
        TCompraEntradaLinha linha;
        QStringList visto;
        const bool aceito = Executar(linha, true, [&](TfrmCompraEntradaItem *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->lblSubtitulo()->text(),
                                ADialogo->pgcLinha->currentWidget()->objectName(),
                                ADialogo->pgcLinha->isTabVisible(1) ? u"com rastreio"_s : u"sem rastreio"_s,
                                ADialogo->cmbLocalEstoque->currentText(),
                                Itens(ADialogo->cmbLocalEstoque).join(u", "_s),
                                Itens(ADialogo->cmbPedido).join(u", "_s),
                                ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text()};
            EscolherProduto(ADialogo, 42);
            visto.append(ADialogo->pgcLinha->isTabVisible(1) ? u"com rastreio"_s : u"sem rastreio"_s);
            visto.append(ADialogo->pnlLotes->isVisibleTo(ADialogo->pnlRastreabilidade) ? u"lotes"_s
                                                                                       : u"sem lotes"_s);
            visto.append(ADialogo->pnlSeries->isVisibleTo(ADialogo->pnlRastreabilidade) ? u"séries"_s
                                                                                        : u"sem séries"_s);
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(!aceito);
        QCOMPARE(visto, (QStringList{u"Nova linha da entrada"_s,
                                     u"Informe o produto, o que chegou e o que a nota cobrou."_s,
                                     u"tabItem"_s, u"sem rastreio"_s, u"DEP - Depósito"_s,
                                     u"LOJ - Loja, DEP - Depósito"_s, u"Sem pedido"_s, QString(), QString(),
                                     u"com rastreio"_s, u"lotes"_s, u"sem séries"_s}));
    }

    void regras_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRegras().size(); ++i)
            QTest::newRow(CasosRegras().at(i).Nome) << i;
    }

    // Each case typed into a new line and confirmed: refused with exactly its marks and the tab that holds
    // what to mend, or accepted with exactly its line.
    void regras()
    {
        QFETCH(int, caso);
        const TCasoRegra &Caso = CasosRegras().at(caso);
        TCompraEntradaLinha linha;
        QString recusa;
        const bool aceito = Executar(linha, true, [&](TfrmCompraEntradaItem *ADialogo) {
            if (Caso.Produto > 0)
                EscolherProduto(ADialogo, Caso.Produto);
            EscolherNaLista(ADialogo->cmbApresentacao, Caso.Apresentacao);
            SubstituirTexto(ADialogo->edtQuantidade, Caso.Quantidade);
            SubstituirTexto(ADialogo->edtPrecoUnitario, Caso.Preco);
            SubstituirTexto(ADialogo->edtCFOP, Caso.CFOP);
            SubstituirTexto(ADialogo->edtIPI, Caso.Tributos.at(0));
            SubstituirTexto(ADialogo->edtICMS, Caso.Tributos.at(1));
            SubstituirTexto(ADialogo->edtICMSST, Caso.Tributos.at(2));
            if (!Caso.Lotes.isEmpty())
                DigitarLotes(ADialogo, Caso.Lotes);
            if (!Caso.Series.isEmpty()) {
                ADialogo->pgcLinha->setCurrentWidget(ADialogo->tabRastreio);
                SubstituirTexto(ADialogo->memSeries, Caso.Series);
            }
            ADialogo->pgcLinha->setCurrentWidget(ADialogo->tabItem);
            recusa = Confirmar(ADialogo);
        });
        QCOMPARE(aceito ? Resumo(linha) : recusa, Caso.Esperado);
    }

    // An uploaded invoice's line without product opens with the supplier's words and the invoice's values,
    // is refused until a product is chosen, and then becomes a line of that product that keeps everything
    // the invoice said.
    void linhaDaNotaSemProduto()
    {
        const TCompraEntradaLinha nota = LinhaDaNota();
        TCompraEntradaLinha linha = nota;
        QStringList visto;
        QString recusa;
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->lblTitulo()->text(),
                                ADialogo->lblSubtitulo()->text(),
                                ADialogo->fraProduto->CampoCodigo()->text(),
                                ADialogo->cmbLocalEstoque->currentText(),
                                Itens(ADialogo->cmbPedido).join(u", "_s),
                                ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text(),
                                ADialogo->edtCFOP->text(),
                                ADialogo->edtIPI->text(),
                                ADialogo->edtICMS->text(),
                                ADialogo->edtICMSST->text()};
            recusa = Confirmar(ADialogo);
            EscolherProduto(ADialogo, 10);
            visto.append(Itens(ADialogo->cmbApresentacao).join(u", "_s));
            visto.append(Itens(ADialogo->cmbPedido).join(u", "_s));
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(recusa, CProduto + u" / "_s + CApresentacao + u" @ tabItem"_s);
        QCOMPARE(visto,
                 (QStringList{
                     u"Linha da nota sem produto"_s, u"Linha da nota sem produto"_s,
                     u"O fornecedor chamou de \"ARRUELA LISA 3/8 ZINC\". Escolha o produto do catálogo que "
                     u"corresponde a essa linha."_s,
                     QString(), u"LOJ - Loja"_s, u"Sem pedido"_s, u"10"_s, u"3,2000"_s, u"5102"_s, u"1,60"_s,
                     QString(), QString(), u"Unidade (UN), Quilo (KG), Caixa (CX)"_s,
                     u"Sem pedido, Pedido 1500 - saldo 7 CX e 6 UN"_s}));
        QCOMPARE(Resumo(linha),
                 u"pedido 0/0 | local 5 LOJ Loja | 10/100 Unidade UN | 10/10 x 1 | 3.2 | cfop 5102 | "
                 u"1.6/0/0"_s);
        QCOMPARE(linha.CodigoInterno, u"SKU-10"_s);
        QCOMPARE(linha.DescricaoProduto, u"Arruela"_s);
        QCOMPARE(Intocado(linha), Intocado(nota));
    }

    void itemDoPedido_data()
    {
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("linha");
        // Order 1500 has 7,5 boxes left, 90 units: a quantity of units, not of boxes without decimals.
        QTest::newRow("vazios tomam o saldo na unidade e o preço dela")
            << QString() << QString() << QStringList{u"Unidade (UN)"_s, u"90"_s, u"2,1250"_s, u" @ tabItem"_s}
            << u"pedido 901/1500 | local 4 DEP Depósito | 10/100 Unidade UN | 90/90 x 1 | 2.125 | cfop  | "
               u"0/0/0"_s;
        QTest::newRow("onze unidades digitadas ficam unidades")
            << u"11"_s << u"20"_s << QStringList{u"Unidade (UN)"_s, u"11"_s, u"20"_s, u" @ tabItem"_s}
            << u"pedido 901/1500 | local 4 DEP Depósito | 10/100 Unidade UN | 11/11 x 1 | 20 | cfop  | 0/0/0"_s;
        QTest::newRow("24 unidades viram 2 caixas")
            << u"24"_s << QString() << QStringList{u"Caixa (CX)"_s, u"2"_s, u"25,5000"_s, u" @ tabItem"_s}
            << u"pedido 901/1500 | local 4 DEP Depósito | 10/102 Caixa CX | 2/2 x 12 | 25.5 | cfop  | 0/0/0"_s;
        // The price typed goes over with the quantity: 24 x 2,00 is 2 x 24,00.
        QTest::newRow("24 unidades a 2,00 viram 2 caixas a 24,00")
            << u"24"_s << u"2,00"_s << QStringList{u"Caixa (CX)"_s, u"2"_s, u"24,0000"_s, u" @ tabItem"_s}
            << u"pedido 901/1500 | local 4 DEP Depósito | 10/102 Caixa CX | 2/2 x 12 | 24 | cfop  | 0/0/0"_s;
    }

    // The product's pending order items are offered after "Sem pedido"; choosing one never keeps a typed
    // quantity under another presentation (the link is in base units): it stays in its own, or goes over
    // exactly; an empty quantity takes the balance where it is a quantity, and an empty price the order's,
    // in the presentation chosen.
    void itemDoPedido()
    {
        QFETCH(QString, quantidade);
        QFETCH(QString, preco);
        QFETCH(QStringList, esperado);
        QFETCH(QString, linha);
        TCompraEntradaLinha nova;
        QStringList visto;
        const bool aceito = Executar(nova, true, [&](TfrmCompraEntradaItem *ADialogo) {
            EscolherProduto(ADialogo, 10);
            SubstituirTexto(ADialogo->edtQuantidade, quantidade);
            SubstituirTexto(ADialogo->edtPrecoUnitario, preco);
            EscolherNaLista(ADialogo->cmbPedido, 1);
            visto = QStringList{ADialogo->cmbApresentacao->currentText(), ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text()};
            visto.append(Confirmar(ADialogo));
        });
        QVERIFY(aceito);
        QCOMPARE(visto, esperado);
        QCOMPARE(Resumo(nova), linha);
    }

    // The order list names each item's balance as every screen shows a base quantity in a presentation:
    // whole boxes and the base unit the item names, else the product's. A new line knows the product's
    // presentations; a stored line, opened without asking the server, only its own, so it reads the base
    // unit from the item or by name, never as a share of a box.
    void saldoNaListaDePedidos_data() { LinhasQuantidadeBaseExibida(); }

    void saldoNaListaDePedidos()
    {
        QFETCH(int, caso);
        const TCasoQuantidadeBaseExibida c = CasosQuantidadeBaseExibida().at(caso);
        TCompraEntradaItemPendentePedido pendente = CPendentes.at(1);
        pendente.QuantidadeSaldoBase = TNumeroDecimal::DeTextoInvariante(c.Base);
        pendente.QuantidadeSaldoApresentacao =
            pendente.QuantidadeSaldoBase.Dividir(pendente.FatorConversao, 6, maMeioParaPar);
        pendente.SiglaUnidadeBase = c.SiglaBase;
        QStringList mostrados;
        for (const bool guardada : {false, true}) {
            TCompraEntradaLinha linha;
            if (guardada) {
                linha = LinhaGuardada(42, 420, u"Caixa"_s, u"CX"_s, "12", "1");
                linha.IdCompraPedidoItem = pendente.IdCompraPedidoItem;
                linha.NumeroPedido = pendente.NumeroPedido;
            }
            Executar(linha, !guardada,
                     [&](TfrmCompraEntradaItem *ADialogo) {
                         if (!guardada)
                             EscolherProduto(ADialogo, 42);
                         mostrados.append(Itens(ADialogo->cmbPedido).join(u", "_s));
                         ADialogo->reject();
                     },
                     {pendente});
        }
        QCOMPARE(mostrados, (QStringList{u"Sem pedido, Pedido 1502 - saldo "_s + c.EsperadoPeloProduto(),
                                         u"Sem pedido, Pedido 1502 - saldo "_s + c.Esperado()}));
    }

    void linhaGuardada_data()
    {
        QTest::addColumn<qint64>("pedido");
        QTest::addColumn<QString>("pedidoMostrado");
        QTest::addColumn<QString>("vinculo");
        QTest::newRow("item ainda pendente")
            << qint64(901) << u"Pedido 1500 - saldo 7 CX e 6 unidades-base"_s << u"pedido 901/1500"_s;
        QTest::newRow("item que não está mais pendente") << qint64(999) << QString() << u"pedido 0/0"_s;
    }

    // A stored line opens with only its own presentation, asking the server nothing, its order item chosen
    // when still pending; confirmed untouched it keeps everything, but a link to an item no longer pending.
    void linhaGuardada()
    {
        QFETCH(qint64, pedido);
        QFETCH(QString, pedidoMostrado);
        QFETCH(QString, vinculo);
        TCompraEntradaLinha guardada = LinhaGuardada(10, 102, u"Caixa"_s, u"CX"_s, "12", "7");
        guardada.IdCompraPedidoItem = pedido;
        guardada.NumeroPedido = pedido == 901 ? 1500 : 1400;
        guardada.PrecoUnitario = D("25.5");
        TCompraEntradaLinha linha = guardada;
        QStringList visto;
        const int requisicoes = Servidor().QuantidadeRequisicoes();
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            visto = QStringList{ADialogo->windowTitle(),
                                ADialogo->lblSubtitulo()->text(),
                                ADialogo->fraProduto->CampoCodigo()->text(),
                                ADialogo->fraProduto->CampoDescricao()->text(),
                                Itens(ADialogo->cmbApresentacao).join(u", "_s),
                                ADialogo->cmbLocalEstoque->currentText(),
                                ADialogo->cmbPedido->currentText(),
                                ADialogo->edtQuantidade->text(),
                                ADialogo->edtPrecoUnitario->text()};
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(Servidor().QuantidadeRequisicoes(), requisicoes);
        QCOMPARE(visto, (QStringList{u"Linha da entrada"_s,
                                     u"Revise a quantidade recebida, o local e os valores da nota."_s,
                                     u"10"_s, u"Produto 10 / SKU-10"_s, u"Caixa (CX)"_s, u"LOJ - Loja"_s,
                                     pedidoMostrado, u"7"_s, u"25,5000"_s}));
        QCOMPARE(Resumo(linha), vinculo +
                                    u" | local 5 LOJ Loja | 10/102 Caixa CX | 7/7 x 12 | 25.5 | cfop 5102 | "
                                    u"1.6/0/0"_s);
        QCOMPARE(Intocado(linha), Intocado(guardada));
    }

    void formasGuardadas_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < CasosFormas().size(); ++i)
            QTest::addRow("%s: %s", FormasEntrada().at(CasosFormas().at(i).Forma).Nome,
                          CasosFormas().at(i).Nome)
                << i;
    }

    // A stored line of each shape a count leaves, edited and confirmed, then saved: what arrived (received
    // lines in their own presentation and quantity, lots with their ids, serials, every link) goes as it
    // was unless the quantity was typed; a new location reaches every received line; a typed quantity is
    // one received line in the line's presentation, and the invoice's quantity only when no count told the
    // two apart.
    void formasGuardadas()
    {
        QFETCH(int, indice);
        const TCasoForma caso = CasosFormas().at(indice);
        const TCompraEntrada entrada = EntradaDaForma(FormasEntrada().at(caso.Forma));
        QList<TCompraEntradaDocumento> documentos = DocumentosDaEntrada(entrada);
        TCompraEntradaLinha &linha = documentos[0].Linhas[0];
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            switch (caso.Edicao) {
            case efNada:
                break;
            case efCFOP:
                SubstituirTexto(ADialogo->edtCFOP, u"1403"_s);
                break;
            case efLocal:
                EscolherNaLista(ADialogo->cmbLocalEstoque, 0);
                break;
            case efQuantidade:
                SubstituirTexto(ADialogo->edtQuantidade, caso.Digitado);
                break;
            }
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            if (ADialogo->isVisible()) {
                QWARN(qPrintable(MarcasComMensagens(ADialogo)));
                QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
            }
        });
        QVERIFY(aceito);

        TCompraEntradaGravacao esperado = GravacaoComoLida(entrada);
        TCompraDocumentoGravacaoItem &daNota = esperado.Documentos[0].Itens[0];
        switch (caso.Edicao) {
        case efNada:
            break;
        case efCFOP:
            daNota.CFOP = u"1403"_s;
            break;
        case efLocal:
            for (TCompraEntradaGravacaoItem &item : esperado.Itens)
                item.IdLocalEstoque = 5;
            break;
        case efQuantidade: {
            const TNumeroDecimal digitado = TNumeroDecimal::DeTextoFormatado(caso.Digitado, FormatSettings());
            const QString observacao =
                esperado.Itens.isEmpty() ? QString() : esperado.Itens.first().Observacao;
            esperado.Itens = {{0, 4, daNota.IdProdutoApresentacao, digitado, observacao, {}, {}}};
            daNota.QuantidadeDocumento = D(caso.Cobrado);
            daNota.Vinculos = {{1, QuantidadeBase(digitado, linha.FatorConversao, sqbComSinal)}};
            break;
        }
        }
        QCOMPARE(CorpoReabertoEntrada(entrada, documentos), TCompraEntradaAcessoRemoto::DadosJSON(esperado));
    }

    // A traced line counted as not arrived has no lots or serials to give: confirmed with only its CFOP
    // changed, it is accepted and still received nothing.
    void rastreadaQueNaoChegou()
    {
        const TCompraEntrada entrada = EntradaDaForma(FormasEntrada().at(1));
        TCompraEntradaLinha linha = DocumentosDaEntrada(entrada).at(0).Linhas.at(0);
        linha.ControlaEstoque = true;
        linha.Rastreabilidade = {true, true, true};
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            SubstituirTexto(ADialogo->edtCFOP, u"1403"_s);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
            if (ADialogo->isVisible())
                QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(linha.CFOP, u"1403"_s);
        QVERIFY(linha.QuantidadeRecebida.EhZero());
        QCOMPARE(linha.Quantidade, D("3"));
    }

    // A line brought from an order with a balance its presentation cannot hold is the dialog's to refuse,
    // even untouched: only what the entry read is kept as it is.
    void linhaDoPedidoComCasasDemais()
    {
        TCompraEntradaLinha linha = LinhaDoItemPendente(CPendentes.at(0), {}, CLocais);
        linha.IdProduto = 10;
        QString recusa;
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            recusa = Confirmar(ADialogo);
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(!aceito);
        QCOMPARE(recusa, CQuantidade + u" @ tabItem"_s);
    }

    // A stored traced line shows its lots and serials on the traceability tab and gives them back.
    void linhaRastreadaGuardada()
    {
        TCompraEntradaLinha guardada = LinhaGuardada(42, 420, u"Caixa"_s, u"CX"_s, "12", "2");
        guardada.Rastreabilidade = {true, true, true};
        TRastreabilidadeLote lote;
        lote.Codigo = u"L1"_s;
        lote.ValidoAte = TRastreabilidadeDataParcial::DeMes(2027, 12);
        lote.QuantidadeBase = D("24");
        guardada.Lotes = {lote};
        for (int i = 1; i <= 24; ++i)
            guardada.Series.append({0, u"S"_s + QString::number(i), 0, u"L1"_s});
        TCompraEntradaLinha linha = guardada;
        QStringList visto;
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            visto = TextosLinhasGrade(ADialogo->grdLotes);
            visto.append(ADialogo->memSeries->Texto().section(u'\n', 0, 1));
            visto.append(ADialogo->pgcLinha->isTabVisible(1) ? u"com rastreio"_s : u"sem rastreio"_s);
            QTest::mouseClick(ADialogo->btnConfirmar(), Qt::LeftButton);
        });
        QVERIFY(aceito);
        QCOMPARE(visto, (QStringList{u"L1 |  | 12/2027 | 24"_s, u"S1;L1\nS2;L1"_s, u"com rastreio"_s}));
        QCOMPARE(Resumo(linha), Resumo(guardada));
        QCOMPARE(Intocado(linha), Intocado(guardada));
    }

    // Cancelar after every field changed: Execute answers false and the line is as it was.
    void cancelarMantemALinha()
    {
        const TCompraEntradaLinha guardada = LinhaGuardada(10, 102, u"Caixa"_s, u"CX"_s, "12", "7");
        TCompraEntradaLinha linha = guardada;
        const bool aceito = Executar(linha, false, [&](TfrmCompraEntradaItem *ADialogo) {
            SubstituirTexto(ADialogo->edtQuantidade, u"3"_s);
            SubstituirTexto(ADialogo->edtPrecoUnitario, u"1"_s);
            SubstituirTexto(ADialogo->edtCFOP, u"1102"_s);
            EscolherNaLista(ADialogo->cmbLocalEstoque, 1);
            EscolherNaLista(ADialogo->cmbPedido, 1);
            QTest::mouseClick(ADialogo->btnCancelar(), Qt::LeftButton);
        });
        QVERIFY(!aceito);
        QCOMPARE(Resumo(linha), Resumo(guardada));
        QCOMPARE(Intocado(linha), Intocado(guardada));
    }

    void semClienteRecusa()
    {
        TCompraEntradaLinha linha;
        QCOMPARE(MensagemDaFalha<EArgumentNilException>([&] {
                     TfrmCompraEntradaItem::Execute(nullptr, nullptr, CLocais, CPendentes, linha, true);
                 }),
                 u"AAPI"_s);
    }
};

// The person this dialog is written for types "," as the decimal separator and dates as dd/mm/yyyy: the
// process reads its settings from the locale the environment names, before anything reads them.
QUELVORA_PRINCIPAL_DE_TESTE(tst_compra_entrada_item_form)
{
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication aplicacao(argc, argv);
    TTesteCompraEntradaItemForm teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}

} // namespace tst_compra_entrada_item_form

#include "tst_compra_entrada_item_form.moc"
