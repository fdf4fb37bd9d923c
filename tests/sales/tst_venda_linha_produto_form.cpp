// The sales line dialog driven with the keyboard against the fake server: its rules as one table in both
// discount modes (what the fields show as the person types, then the line built or the marks), stored lines
// opening as stored (a product or a presentation no longer offered, a quantity finer than its unit), the
// note moving up when the complement is hidden, the product found by its code with the exact request, and
// each document's line dialog refusing a missing product source.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/validacao.h"
#include "sales/venda_item_form.h"
#include "sales/venda_linha_cartoes_form.h"
#include "sales/venda_linha_produto_form.h"
#include "sales/venda_orcamento_item_form.h"
#include "sales/venda_pedido_item_form.h"
#include "sales/venda_pedido_tipos.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/sales/sessao_linhas_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_linha_produto_form {

namespace {

// Product 10 "Parafuso": Unidade (UN, base, 10,0000, limit 10 %), Caixa (CX x 12, no price in the table),
// Quilo (KG, 3 decimals, 3,0000, limit 0). Product 20 "Cabo": Metro (M, 1 decimal, 0,1250, limit 50 %).
const QByteArray CParafuso =
    "{\"id_produto\":10,\"codigo_interno\":\"1010\",\"descricao_produto\":\"Parafuso\","
    "\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
    "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"40.000000\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":100,\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\","
    "\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
    "\"possui_preco\":true,\"preco_venda\":\"10.0000\",\"desconto_maximo\":\"10.0000\"},"
    "{\"id_produto_apresentacao\":101,\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\","
    "\"casas_decimais_quantidade\":0,\"apresentacao_base\":false,\"fator_conversao\":\"12.000000\","
    "\"possui_preco\":false,\"desconto_maximo\":\"0.0000\"},"
    "{\"id_produto_apresentacao\":102,\"descricao_apresentacao\":\"Quilo\",\"sigla_unidade_medida\":\"KG\","
    "\"casas_decimais_quantidade\":3,\"apresentacao_base\":false,\"fator_conversao\":\"1.000000\","
    "\"possui_preco\":true,\"preco_venda\":\"3.0000\",\"desconto_maximo\":\"0.0000\"}]}";
const QByteArray CCabo =
    "{\"id_produto\":20,\"codigo_interno\":\"2020\",\"descricao_produto\":\"Cabo\","
    "\"controla_estoque\":false,\"controla_lote\":false,\"controla_validade\":false,"
    "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":["
    "{\"id_produto_apresentacao\":200,\"descricao_apresentacao\":\"Metro\",\"sigla_unidade_medida\":\"M\","
    "\"casas_decimais_quantidade\":1,\"apresentacao_base\":true,\"fator_conversao\":\"1.000000\","
    "\"possui_preco\":true,\"preco_venda\":\"0.1250\",\"desconto_maximo\":\"50.0000\"}]}";

// A number as a person types it and the fields show it: "," is the settings' decimal separator.
QString Local(const QString &ATexto)
{
    return QString(ATexto).replace(u',', FormatSettings().DecimalSeparator);
}

// What the fields show: table price | discount | sold price | total.
QString Vistos(const TVendaLinhaProdutoForm *ADialogo)
{
    return QStringList{ADialogo->edtPrecoTabela->text(), ADialogo->edtDesconto->text(),
                       ADialogo->edtPrecoVendido->text(), ADialogo->lblTotalItem->text()}
        .join(u" | "_s);
}

// The line read back: product/presentation | quantity | base | table | sold | total | limit | texts.
QString Resumo(const TVendaLinhaProduto &ALinha)
{
    return QStringList{QString::number(ALinha.IdProduto) + u'/' +
                           QString::number(ALinha.IdProdutoApresentacao) + u' ' + ALinha.CodigoInterno +
                           u' ' + ALinha.DescricaoApresentacao + u' ' + ALinha.SiglaUnidadeMedida,
                       ALinha.QuantidadeApresentacao.ParaTextoInvariante(),
                       ALinha.QuantidadeBase.ParaTextoInvariante(),
                       ALinha.PrecoTabela.ParaTextoInvariante(),
                       ALinha.PrecoVendido.ParaTextoInvariante(),
                       ALinha.TotalItem.ParaTextoInvariante(),
                       ALinha.DescontoMaximo.ParaTextoInvariante(),
                       ALinha.Complemento,
                       ALinha.Observacao}
        .join(u" | "_s);
}

// The warning over a limit (a null limit: none shown).
QString Aviso(const QString &ALimite, bool APodePassar)
{
    if (ALimite.isNull())
        return u""_s;
    return (APodePassar
                ? u"Acima do limite de %1% deste produto. O documento vai registrar que você autorizou."_s
                : u"Acima do limite de %1% deste produto, e você não tem permissão para passar do "
                  u"limite."_s)
        .arg(Local(ALimite));
}
const QString CQuantidade =
    u"edtQuantidade: Informe uma quantidade maior que zero, com as casas decimais permitidas pela unidade."_s;
const QString CPreco = u"edtPrecoVendido: Informe um preço praticado válido e maior que zero."_s;
const QString CAbaixoDaTabela = u"edtPrecoVendido: A empresa aplica o desconto no total, então o preço do "
                                u"item não pode ficar abaixo do preço de tabela."_s;
const QString CLimite =
    u"edtDesconto: O desconto passa do limite deste produto e você não tem permissão para autorizar."_s;
// A number past the 15 digits a typed number holds, in any field of the line.
QString Longo(const char *ACampo)
{
    return QString::fromLatin1(ACampo) +
           u": Informe no máximo 15 dígitos. Um número mais longo não é lido."_s;
}

enum TModo
{
    PorItem = 1,
    NoTotal = 2
};

// One run of the rules: what is typed, in this order (a null text: the field left as it is), what the
// fields then show, and the line built or every mark.
struct TCasoRegra
{
    const char *Nome;
    TModo Modo;
    bool PodePassar;
    QByteArray Codigo; // empty: no product
    int Apresentacao;  // entries down from the first
    QString Quantidade;
    QString Desconto;
    QString Preco;
    QString Vistos;
    QString LimiteAviso; // the limit the warning names; null: no warning
    QString Esperado;
};

const QList<TCasoRegra> &CasosRegras()
{
    static const QList<TCasoRegra> casos = {
        {"desconto 15 de 10,0000 em 3, autorizado",
         PorItem,
         true,
         "1010",
         0,
         u"3"_s,
         u"15"_s,
         {},
         u"10,0000 | 15 | 8,5000 | Total do item: 25,50"_s,
         u"10,0000"_s,
         u"10/100 1010 Unidade UN | 3 | 3 | 10 | 8.5 | 25.5 | 10 |  | "_s},
        {"desconto 15 sem permissão",
         PorItem,
         false,
         "1010",
         0,
         u"3"_s,
         u"15"_s,
         {},
         u"10,0000 | 15 | 8,5000 | Total do item: 25,50"_s,
         u"10,0000"_s,
         CLimite},
        {"desconto no limite",
         PorItem,
         false,
         "1010",
         0,
         u"2"_s,
         u"10"_s,
         {},
         u"10,0000 | 10 | 9,0000 | Total do item: 18,00"_s,
         {},
         u"10/100 1010 Unidade UN | 2 | 2 | 10 | 9 | 18 | 10 |  | "_s},
        {"preço 9,50 dá 5 %",
         PorItem,
         false,
         "1010",
         0,
         u"1"_s,
         {},
         u"9,5"_s,
         u"10,0000 | 5,0000 | 9,5 | Total do item: 9,50"_s,
         {},
         u"10/100 1010 Unidade UN | 1 | 1 | 10 | 9.5 | 9.5 | 10 |  | "_s},
        {"preço acima da tabela: desconto zero",
         PorItem,
         false,
         "1010",
         0,
         u"1"_s,
         {},
         u"12"_s,
         u"10,0000 | 0,0000 | 12 | Total do item: 12,00"_s,
         {},
         u"10/100 1010 Unidade UN | 1 | 1 | 10 | 12 | 12 | 10 |  | "_s},
        {"desconto acima de 100: preço negativo",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         u"150"_s,
         {},
         u"10,0000 | 150 | -5,0000 | Total do item: -5,00"_s,
         u"10,0000"_s,
         CPreco},
        {"preço 2,9999 de 3,0000 dá 0,0033",
         PorItem,
         true,
         "1010",
         2,
         u"1"_s,
         {},
         u"2,9999"_s,
         u"3,0000 | 0,0033 | 2,9999 | Total do item: 3,00"_s,
         u"0,0000"_s,
         u"10/102 1010 Quilo KG | 1 | 1 | 3 | 2.9999 | 3 | 0 |  | "_s},
        {"limite 0 sem permissão recusa qualquer desconto",
         PorItem,
         false,
         "1010",
         2,
         u"1"_s,
         {},
         u"2,9999"_s,
         u"3,0000 | 0,0033 | 2,9999 | Total do item: 3,00"_s,
         u"0,0000"_s,
         CLimite},
        {"0,1250 x 1 dá 0,12",
         PorItem,
         false,
         "2020",
         0,
         u"1"_s,
         {},
         {},
         u"0,1250 | 0,0000 | 0,1250 | Total do item: 0,12"_s,
         {},
         u"20/200 2020 Metro M | 1 | 1 | 0.125 | 0.125 | 0.12 | 50 |  | "_s},
        {"0,1350 x 1 dá 0,14",
         PorItem,
         false,
         "2020",
         0,
         u"1"_s,
         {},
         u"0,135"_s,
         u"0,1250 | 0,0000 | 0,135 | Total do item: 0,14"_s,
         {},
         u"20/200 2020 Metro M | 1 | 1 | 0.125 | 0.135 | 0.14 | 50 |  | "_s},
        {"2,500 em 1 casa passa",
         PorItem,
         false,
         "2020",
         0,
         u"2,500"_s,
         {},
         {},
         u"0,1250 | 0,0000 | 0,1250 | Total do item: 0,31"_s,
         {},
         u"20/200 2020 Metro M | 2.5 | 2.5 | 0.125 | 0.125 | 0.31 | 50 |  | "_s},
        {"2,55 em 1 casa",
         PorItem,
         false,
         "2020",
         0,
         u"2,55"_s,
         {},
         {},
         u"0,1250 | 0,0000 | 0,1250 | Total do item: 0,32"_s,
         {},
         CQuantidade},
        {"quantidade zero",
         PorItem,
         false,
         "1010",
         0,
         u"0"_s,
         {},
         {},
         u"10,0000 | 0,0000 | 10,0000 | Total do item: 0,00"_s,
         {},
         CQuantidade},
        {"quantidade vazia",
         PorItem,
         false,
         "1010",
         0,
         u""_s,
         {},
         {},
         u"10,0000 | 0,0000 | 10,0000 | Total do item: 0,00"_s,
         {},
         CQuantidade},
        {"quantidade de 16 dígitos",
         PorItem,
         false,
         "1010",
         0,
         u"1234567890,123456"_s,
         {},
         {},
         u"10,0000 | 0,0000 | 10,0000 | Total do item: 0,00"_s,
         {},
         Longo("edtQuantidade")},
        {"preço de 16 dígitos: nem desconto nem aviso",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         {},
         u"1234567890123456"_s,
         u"10,0000 |  | 1234567890123456 | Total do item: 0,00"_s,
         {},
         Longo("edtPrecoVendido")},
        {"preço ilegível: nem desconto nem aviso",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         {},
         u"9,5x"_s,
         u"10,0000 |  | 9,5x | Total do item: 0,00"_s,
         {},
         CPreco},
        {"preço apagado: nem desconto nem aviso",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         {},
         u""_s,
         u"10,0000 |  |  | Total do item: 0,00"_s,
         {},
         CPreco},
        {"desconto de 16 dígitos",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         u"1234567890123456"_s,
         {},
         u"10,0000 | 1234567890123456 | 10,0000 | Total do item: 10,00"_s,
         {},
         Longo("edtDesconto")},
        {"quantidade com sete casas",
         PorItem,
         false,
         "1010",
         2,
         u"1,0000001"_s,
         {},
         {},
         u"3,0000 | 0,0000 | 3,0000 | Total do item: 0,00"_s,
         {},
         CQuantidade},
        {"caixa sem preço na tabela",
         PorItem,
         false,
         "1010",
         1,
         u"1"_s,
         {},
         {},
         u"0,0000 | 0,0000 | 0,0000 | Total do item: 0,00"_s,
         {},
         u"cmbApresentacao: Esta apresentação não tem preço na tabela de preço escolhida. Escolha outra ou "
         u"cadastre o preço. / "_s +
             CPreco},
        {"sem produto",
         PorItem,
         false,
         "",
         0,
         u"1"_s,
         {},
         {},
         u"0,0000 | 0,0000 | 0,0000 | Total do item: 0,00"_s,
         {},
         u"fraProduto: Selecione o produto. / cmbApresentacao: Selecione a apresentação. / "_s + CPreco},
        {"preço com cinco casas",
         PorItem,
         true,
         "1010",
         0,
         u"1"_s,
         {},
         u"9,99999"_s,
         u"10,0000 |  | 9,99999 | Total do item: 0,00"_s,
         {},
         CPreco},
        {"no total: preço abaixo da tabela",
         NoTotal,
         true,
         "1010",
         0,
         u"2"_s,
         {},
         u"9"_s,
         u"10,0000 | 10,0000 | 9 | Total do item: 18,00"_s,
         {},
         CAbaixoDaTabela},
        {"no total: preço da tabela",
         NoTotal,
         false,
         "1010",
         0,
         u"2"_s,
         {},
         {},
         u"10,0000 | 0,0000 | 10,0000 | Total do item: 20,00"_s,
         {},
         u"10/100 1010 Unidade UN | 2 | 2 | 10 | 10 | 20 | 10 |  | "_s},
        {"no total: preço acima da tabela",
         NoTotal,
         false,
         "1010",
         0,
         u"2"_s,
         {},
         u"10,5"_s,
         u"10,0000 | 0,0000 | 10,5 | Total do item: 21,00"_s,
         {},
         u"10/100 1010 Unidade UN | 2 | 2 | 10 | 10.5 | 21 | 10 |  | "_s},
    };
    return casos;
}

// A descendant's bonus line, as the order and sale dialogs mark it.
class TLinhaBonificada final : public TVendaLinhaProdutoForm
{
    Q_OBJECT

public:
    using TVendaLinhaProdutoForm::TVendaLinhaProdutoForm;

protected:
    bool EhBonificacao() const override { return true; }
};

struct TCasoSemFonte
{
    const char *Nome;
    std::function<void()> Executar;
};

const QList<TCasoSemFonte> &CasosSemFonte()
{
    static const QList<TCasoSemFonte> casos = {
        {"venda",
         [] {
             TVendaItem item;
             TVendaItemForm::Executar(nullptr, nullptr, {}, item, true);
         }},
        {"orçamento",
         [] {
             TVendaOrcamentoItem item;
             TVendaOrcamentoItemForm::Executar(nullptr, nullptr, {}, item, true);
         }},
        {"pedido",
         [] {
             TVendaPedidoItem item;
             TVendaPedidoItemForm::Executar(nullptr, nullptr, {}, {}, item, true);
         }},
    };
    return casos;
}

} // namespace

class TTesteVendaLinhaProdutoForm final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoLinhasVenda> FSessao;
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    QList<QByteArray> AlvosNovos()
    {
        QList<QByteArray> alvos;
        for (const TRequisicaoGravada &requisicao : Servidor().Requisicoes().mid(FMarca))
            alvos.append(requisicao.Alvo);
        FMarca = Servidor().QuantidadeRequisicoes();
        return alvos;
    }

    static TVendaOpcoesEPadroes Contexto(TModo AModo, bool APodePassar, bool AUsaComplemento = true)
    {
        TVendaOpcoesEPadroes contexto;
        contexto.IdCanalVenda = 3;
        contexto.IdTabelaPreco = 5;
        contexto.FormaAplicacaoDesconto = AModo;
        contexto.PodeDarDescontoAcimaDoLimite = APodePassar;
        contexto.UsaComplementoItem = AUsaComplemento;
        return contexto;
    }

    static std::unique_ptr<TVendaLinhaProdutoForm>
    NovoDialogo(std::shared_ptr<TVendaProdutoFontePesquisa> AFonte, const TVendaOpcoesEPadroes &AContexto)
    {
        std::unique_ptr<TVendaLinhaProdutoForm> dialogo(CriarFormulario<TVendaLinhaProdutoForm>(nullptr));
        dialogo->Configurar(std::move(AFonte), AContexto);
        return dialogo;
    }

    // What the source answers for product 10 by its id; an empty answer: the product is no longer offered.
    void RotearProduto10(const QByteArray &AProduto)
    {
        Servidor().Rotear(
            "GET", AlvoId(10),
            TRespostaRoteirizada::Json(
                200, Pagina(AProduto.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{AProduto})));
    }

    // A stored line of product 10 in Unidade: 5 sold at 9,0000 of a table price of 10,0000.
    static TVendaLinhaProduto LinhaGuardada()
    {
        TVendaLinhaProduto linha;
        linha.IdProduto = 10;
        linha.CodigoInterno = u"1010"_s;
        linha.DescricaoProduto = u"Parafuso"_s;
        linha.ControlaEstoque = true;
        linha.IdProdutoApresentacao = 100;
        linha.DescricaoApresentacao = u"Unidade"_s;
        linha.SiglaUnidadeMedida = u"UN"_s;
        linha.FatorConversao = D("1");
        linha.QuantidadeApresentacao = D("5");
        linha.QuantidadeBase = D("5");
        linha.PrecoTabela = D("10");
        linha.PrecoVendido = D("9");
        linha.TotalItem = D("45");
        linha.DescontoMaximo = D("10");
        linha.Complemento = u"Cor azul"_s;
        linha.Observacao = u"Entregar montado"_s;
        return linha;
    }

private Q_SLOTS:
    void initTestCase() { FSessao = std::make_unique<TSessaoLinhasVenda>(); }

    void init()
    {
        FSessao->LimparRotas();
        FSessao->RotearProduto("1010", CParafuso);
        FSessao->RotearProduto("2020", CCabo);
        FMarca = Servidor().QuantidadeRequisicoes();
    }

    void cleanupTestCase() { FSessao.reset(); }

    // Each document's own line dialog refuses a missing product source before any dialog runs.
    void semFonteDeProdutos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosSemFonte().size(); ++i)
            QTest::newRow(CasosSemFonte().at(i).Nome) << i;
    }

    void semFonteDeProdutos()
    {
        QFETCH(int, caso);
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(MensagemDaFalha<EArgumentNilException>(CasosSemFonte().at(caso).Executar),
                 u"AProdutoFonte"_s);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void regras_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosRegras().size(); ++i)
            QTest::newRow(CasosRegras().at(i).Nome) << i;
    }

    void regras()
    {
        QFETCH(int, caso);
        const TCasoRegra &c = CasosRegras().at(caso);
        auto dialogo = NovoDialogo(FSessao->NovaFonte(), Contexto(c.Modo, c.PodePassar));
        dialogo->CarregarLinha({});
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(QApplication::focusWidget(), dialogo->fraProduto->CampoCodigo());
        QCOMPARE(dialogo->edtDesconto->isEnabled(), c.Modo == PorItem);
        QVERIFY(dialogo->edtPrecoTabela->isReadOnly());
        if (!c.Codigo.isEmpty()) {
            Redigitar(dialogo->fraProduto->CampoCodigo(), QString::fromLatin1(c.Codigo));
            Tecla(Qt::Key_Tab);
            QCOMPARE(AlvosNovos(), QList<QByteArray>{AlvoCodigo(c.Codigo)});
            QCOMPARE(QApplication::focusWidget(), dialogo->cmbApresentacao);
        }
        for (int i = 0; i < c.Apresentacao; ++i)
            QTest::keyClick(dialogo->cmbApresentacao, Qt::Key_Down);
        Redigitar(dialogo->edtQuantidade, Local(c.Quantidade));
        if (!c.Desconto.isNull())
            Redigitar(dialogo->edtDesconto, Local(c.Desconto));
        if (!c.Preco.isNull())
            Redigitar(dialogo->edtPrecoVendido, Local(c.Preco));
        QCOMPARE(Vistos(dialogo.get()), Local(c.Vistos));
        QCOMPARE(dialogo->lblAvisoDesconto->text(), Aviso(c.LimiteAviso, c.PodePassar));

        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        const bool aceito = !dialogo->isVisible() && dialogo->result() == QDialog::Accepted;
        QCOMPARE(aceito ? Resumo(dialogo->LerLinha()) : MarcasComMensagens(dialogo.get()), c.Esperado);
        // Every product came from the source's cache once the code was read.
        QCOMPARE(AlvosNovos(), QList<QByteArray>());
    }

    // A bonus line: no total and no price in the line, no warning, and neither a price nor a discount is
    // refused, whatever the mode or the permission.
    void bonificacao()
    {
        std::unique_ptr<TLinhaBonificada> dialogo(CriarFormulario<TLinhaBonificada>(nullptr));
        dialogo->Configurar(FSessao->NovaFonte(), Contexto(NoTotal, false));
        dialogo->CarregarLinha({});
        QVERIFY(Ativar(dialogo.get()));
        Redigitar(dialogo->fraProduto->CampoCodigo(), u"1010"_s);
        Tecla(Qt::Key_Tab);
        Redigitar(dialogo->edtQuantidade, u"4"_s);
        Redigitar(dialogo->edtPrecoVendido, u"-1"_s);
        QCOMPARE(Vistos(dialogo.get()), Local(u"10,0000 | 110,0000 | -1 | Total do item: 0,00"_s));
        QCOMPARE(dialogo->lblAvisoDesconto->text(), QString());
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        QCOMPARE(MarcasComMensagens(dialogo.get()), QString());
        QCOMPARE(Resumo(dialogo->LerLinha()), u"10/100 1010 Unidade UN | 4 | 4 | 10 | 0 | 0 | 10 |  | "_s);
    }

    // A presentation listed with its unit, and marked when the table has no price for it; a product picked
    // again starts at its first presentation and table price, with no discount.
    void apresentacoesDoProduto()
    {
        auto dialogo = NovoDialogo(FSessao->NovaFonte(), Contexto(PorItem, false));
        dialogo->CarregarLinha({});
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(dialogo->edtQuantidade->text(), u"1"_s);
        Redigitar(dialogo->fraProduto->CampoCodigo(), u"1010"_s);
        Tecla(Qt::Key_Tab);
        QStringList textos;
        for (int i = 0; i < dialogo->cmbApresentacao->count(); ++i)
            textos.append(dialogo->cmbApresentacao->itemText(i));
        QCOMPARE(textos,
                 QStringList({u"Unidade (UN)"_s, u"Caixa (CX) - sem preço nesta tabela"_s, u"Quilo (KG)"_s}));
        QTest::keyClick(dialogo->cmbApresentacao, Qt::Key_End);
        Redigitar(dialogo->edtPrecoVendido, Local(u"2,5"_s));
        QCOMPARE(Vistos(dialogo.get()), Local(u"3,0000 | 16,6667 | 2,5 | Total do item: 2,50"_s));
        QCOMPARE(dialogo->lblAvisoDesconto->text(), Aviso(u"0,0000"_s, false));
        Redigitar(dialogo->fraProduto->CampoCodigo(), u"2020"_s);
        Tecla(Qt::Key_Tab);
        QCOMPARE(dialogo->cmbApresentacao->currentText(), u"Metro (M)"_s);
        QCOMPARE(Vistos(dialogo.get()), Local(u"0,1250 | 0,0000 | 0,1250 | Total do item: 0,12"_s));
        QCOMPARE(dialogo->lblAvisoDesconto->text(), QString());
    }

    // A stored line opens as stored: each case says what the source answers for its product, and the line
    // comes back unchanged when it is confirmed untouched.
    void linhaGuardada_data()
    {
        QTest::addColumn<QByteArray>("produtoNaFonte");
        QTest::addColumn<int>("apresentacao");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("vistos");
        QTest::addColumn<QString>("esperado");
        const QString guardada =
            u"10/100 1010 Unidade UN | 5 | 5 | 10 | 9 | 45 | 10 | Cor azul | Entregar montado"_s;
        QTest::newRow("oferecida") << CParafuso << 100 << u"5"_s << u"Unidade (UN)"_s
                                   << u"10,0000 | 10,0000 | 9,0000 | Total do item: 45,00"_s << guardada;
        // The table now asks 12,0000: the discount follows from the stored price and the current table.
        QByteArray caro = CParafuso;
        caro.replace("\"10.0000\",\"desconto_maximo\":\"10.0000\"",
                     "\"12.0000\",\"desconto_maximo\":\"30.0000\"");
        QTest::newRow("preço de tabela novo")
            << caro << 100 << u"5"_s << u"Unidade (UN)"_s
            << u"12,0000 | 25,0000 | 9,0000 | Total do item: 45,00"_s
            << u"10/100 1010 Unidade UN | 5 | 5 | 12 | 9 | 45 | 30 | Cor azul | Entregar montado"_s;
        // No longer offered: rebuilt from the line, at its stored table price and limit.
        QTest::newRow("produto que saiu da oferta")
            << QByteArray() << 100 << u"5"_s << u"Unidade (UN)"_s
            << u"10,0000 | 10,0000 | 9,0000 | Total do item: 45,00"_s << guardada;
        // The product is offered, its Fardo (FD x 6) no longer: kept, never switched to another presentation
        // with the stored quantity and price.
        QTest::newRow("apresentação que saiu da oferta")
            << CParafuso << 103 << u"5"_s << u"Fardo (FD)"_s
            << u"10,0000 | 10,0000 | 9,0000 | Total do item: 45,00"_s
            << u"10/103 1010 Fardo FD | 5 | 30 | 10 | 9 | 45 | 10 | Cor azul | Entregar montado"_s;
    }

    void linhaGuardada()
    {
        QFETCH(QByteArray, produtoNaFonte);
        QFETCH(int, apresentacao);
        QFETCH(QString, quantidade);
        QFETCH(QString, combo);
        QFETCH(QString, vistos);
        QFETCH(QString, esperado);
        RotearProduto10(produtoNaFonte);
        TVendaLinhaProduto linha = LinhaGuardada();
        if (apresentacao == 103) {
            linha.IdProdutoApresentacao = 103;
            linha.DescricaoApresentacao = u"Fardo"_s;
            linha.SiglaUnidadeMedida = u"FD"_s;
            linha.FatorConversao = D("6");
            linha.QuantidadeBase = D("30");
        }
        const auto fonte = FSessao->NovaFonte();
        auto dialogo = NovoDialogo(fonte, Contexto(PorItem, false));
        dialogo->CarregarLinha(linha);
        QCOMPARE(AlvosNovos(), QList<QByteArray>{AlvoId(10)});
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(dialogo->fraProduto->CampoCodigo()->text(), u"1010"_s);
        QCOMPARE(dialogo->cmbApresentacao->currentText(), combo);
        QCOMPARE(dialogo->edtQuantidade->text(), Local(quantidade));
        QCOMPARE(Vistos(dialogo.get()), Local(vistos));
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        QCOMPARE(MarcasComMensagens(dialogo.get()), QString());
        QCOMPARE(dialogo->result(), int(QDialog::Accepted));
        QCOMPARE(Resumo(dialogo->LerLinha()), esperado);

        // What the source keeps for the next line of the page: the product rebuilt from a line no longer
        // offered, and never the withdrawn presentation of an offered product.
        TVendaOpcaoProduto produto;
        QVERIFY(fonte->ObterProduto(10, produto));
        QStringList apresentacoes;
        for (const TVendaOpcaoApresentacao &a : std::as_const(produto.Apresentacoes))
            apresentacoes.append(QString::number(a.IdProdutoApresentacao));
        QCOMPARE(apresentacoes.join(u','), produtoNaFonte.isEmpty() ? u"100"_s : u"100,101,102"_s);
        auto outro = NovoDialogo(fonte, Contexto(PorItem, false));
        outro->CarregarLinha({});
        QVERIFY(Ativar(outro.get()));
        Redigitar(outro->fraProduto->CampoCodigo(), u"1010"_s);
        Tecla(Qt::Key_Tab);
        QCOMPARE(outro->cmbApresentacao->count(), 3);
        QCOMPARE(AlvosNovos(), QList<QByteArray>{AlvoCodigo("1010")});
    }

    // A stored quantity finer than its unit opens as it is, and the quantity's rule asks for a valid one.
    void quantidadeMaisFinaQueAUnidade()
    {
        Servidor().Rotear("GET", AlvoId(10), TRespostaRoteirizada::Json(200, Pagina({CParafuso})));
        TVendaLinhaProduto linha = LinhaGuardada();
        linha.QuantidadeApresentacao = D("2.5");
        auto dialogo = NovoDialogo(FSessao->NovaFonte(), Contexto(PorItem, false));
        dialogo->CarregarLinha(linha);
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(dialogo->edtQuantidade->text(), Local(u"2,5"_s));
        QCOMPARE(dialogo->lblTotalItem->text(), Local(u"Total do item: 22,50"_s));
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        QCOMPARE(MarcasComMensagens(dialogo.get()), CQuantidade);
        Redigitar(dialogo->edtQuantidade, u"3"_s);
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        QCOMPARE(dialogo->result(), int(QDialog::Accepted));
        QCOMPARE(Resumo(dialogo->LerLinha()),
                 u"10/100 1010 Unidade UN | 3 | 3 | 10 | 9 | 27 | 10 | Cor azul | Entregar montado"_s);
    }

    // A line's base quantity is read in its product's base unit ("1 CX e 7 UN"): a line that changes product
    // takes the new product's base unit, never the old one's, into the document's line.
    void unidadeBaseDoProduto_data()
    {
        QTest::addColumn<QByteArray>("produtoNaFonte");
        QTest::addColumn<QString>("codigoNovo");
        QTest::addColumn<QString>("esperada");
        // The stored line says "PC": the offer's base presentation is the product's unit now.
        QTest::newRow("o mesmo produto") << CParafuso << QString() << u"UN"_s;
        // Rebuilt from the line: only the line tells the unit.
        QTest::newRow("produto que saiu da oferta") << QByteArray() << QString() << u"PC"_s;
        QTest::newRow("trocado por outro produto") << CParafuso << u"2020"_s << u"M"_s;
        // Nothing names the new product's base unit: the quantity is counted in base units by name.
        QTest::newRow("trocado por produto sem a apresentação-base na oferta")
            << CParafuso << u"3030"_s << QString();
    }

    void unidadeBaseDoProduto()
    {
        QFETCH(QByteArray, produtoNaFonte);
        QFETCH(QString, codigoNovo);
        QFETCH(QString, esperada);
        RotearProduto10(produtoNaFonte);
        // A roll of tape sold by the roll of 50 metres, whose metre the table does not offer.
        FSessao->RotearProduto(
            "3030",
            "{\"id_produto\":30,\"codigo_interno\":\"3030\",\"descricao_produto\":\"Fita\","
            "\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
            "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"500.000000\","
            "\"apresentacoes\":[{\"id_produto_apresentacao\":300,\"descricao_apresentacao\":\"Rolo\","
            "\"sigla_unidade_medida\":\"RL\",\"casas_decimais_quantidade\":0,\"apresentacao_base\":false,"
            "\"fator_conversao\":\"50.000000\",\"possui_preco\":true,\"preco_venda\":\"80.0000\","
            "\"desconto_maximo\":\"0.0000\"}]}");
        // An order's stored line, as the server sent it with its base unit.
        TVendaPedidoItem item;
        TVendaLinhaProduto guardada = LinhaGuardada();
        guardada.SiglaUnidadeBase = u"PC"_s;
        CopiarLinhaProdutoParaItem(guardada, item);
        auto dialogo = NovoDialogo(FSessao->NovaFonte(), Contexto(PorItem, false));
        dialogo->CarregarLinha(LinhaProdutoDoItem(item));
        QVERIFY(Ativar(dialogo.get()));
        if (!codigoNovo.isEmpty()) {
            Redigitar(dialogo->fraProduto->CampoCodigo(), codigoNovo);
            Tecla(Qt::Key_Tab);
            QCOMPARE(dialogo->fraProduto->CampoCodigo()->text(), codigoNovo);
        }
        CopiarLinhaProdutoParaItem(dialogo->LerLinha(), item);
        QCOMPARE(item.SiglaUnidadeBase, esperada);
    }

    // Without the complement the note takes its place and the dialog is as much shorter; Tab walks the
    // fields in their order, skipping the table price, and the discount in total-discount mode.
    void complementoEOrdemDeTab_data()
    {
        QTest::addColumn<bool>("usaComplemento");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("ordem");
        QTest::newRow("com complemento, desconto por item")
            << true << int(PorItem)
            << QStringList{u"cmbApresentacao"_s, u"edtQuantidade"_s,  u"edtDesconto"_s,
                           u"edtPrecoVendido"_s, u"edtComplemento"_s, u"edtObservacao"_s};
        QTest::newRow("sem complemento, desconto no total")
            << false << int(NoTotal)
            << QStringList{u"cmbApresentacao"_s, u"edtQuantidade"_s, u"edtPrecoVendido"_s,
                           u"edtObservacao"_s};
    }

    void complementoEOrdemDeTab()
    {
        QFETCH(bool, usaComplemento);
        QFETCH(int, modo);
        QFETCH(QStringList, ordem);
        Servidor().Rotear("GET", AlvoId(10), TRespostaRoteirizada::Json(200, Pagina({CParafuso})));
        auto dialogo = NovoDialogo(FSessao->NovaFonte(), Contexto(TModo(modo), false, usaComplemento));
        dialogo->CarregarLinha(LinhaGuardada());
        QVERIFY(Ativar(dialogo.get()));
        QCOMPARE(dialogo->edtComplemento->isVisible(), usaComplemento);
        const int subida = usaComplemento ? 0 : 76;
        QCOMPARE(dialogo->lblObservacao->y(), 88 - subida);
        QCOMPARE(dialogo->edtObservacao->y(), 112 - subida);
        QCOMPARE(dialogo->pnlDetalhe->height(), 176 - subida);
        QCOMPARE(dialogo->pnlDetalhe->geometry().bottom() + 1, dialogo->pnlRodape()->y());
        QCOMPARE(dialogo->height(), dialogo->pnlRodape()->geometry().bottom() + 1);

        dialogo->fraProduto->CampoCodigo()->setFocus(Qt::TabFocusReason);
        QStringList visitados;
        for (int i = 0; i < ordem.size(); ++i) {
            Tecla(Qt::Key_Tab);
            visitados.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visitados, ordem);
    }
};

QUELVORA_TESTE_MAIN(tst_venda_linha_produto_form, TTesteVendaLinhaProdutoForm)

} // namespace tst_venda_linha_produto_form

#include "tst_venda_linha_produto_form.moc"
