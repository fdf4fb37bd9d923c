// The header every sales document shares, driven as a page drives it: a small widget holds the editors and a
// list of sale lines, the fake server answers the context and the products, and the dialog seam answers the
// questions. What the person sees in the combos and fields, what the lines become, and what the page would
// read back to save.
#include "framework/base/formato_regional.h"
#include "framework/http/http.h"
#include "framework/ui/campo.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_documento_tipos.h"
#include "tests/sales/linha_venda_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_venda_cabecalho {

namespace {

struct TOpcaoTeste
{
    int Id;
    QString Descricao;
};

// A context as the server answers it; the defaults: channel 3 "Balcão" of two, table 5 "Varejo" of two
// (5, 6 "Atacado"), condition 1 "À vista" of two, discount on the total.
struct TContextoTeste
{
    int Canal = 3;
    QString DescricaoCanal = u"Balcão"_s;
    bool ExigeIdExterno = false;
    bool PodeTrocarCanal = true;
    QList<TOpcaoTeste> Canais = {{3, u"Balcão"_s}, {4, u"Marketplace"_s}};
    int Tabela = 5;
    QString DescricaoTabela = u"Varejo"_s;
    bool PodeTrocarTabela = true;
    QList<TOpcaoTeste> Tabelas = {{5, u"Varejo"_s}, {6, u"Atacado"_s}};
    int Condicao = 1;
    QString DescricaoCondicao = u"À vista"_s;
    bool PodeTrocarCondicao = true;
    QList<TOpcaoTeste> Condicoes = {{1, u"À vista"_s}, {2, u"30 dias"_s}};
    int FormaDesconto = 2;

    QByteArray Json() const
    {
        const auto lista = [](const QList<TOpcaoTeste> &AOpcoes, const QString &AChave) {
            QJsonArray opcoes;
            for (const TOpcaoTeste &opcao : AOpcoes)
                opcoes.append(QJsonObject{{AChave, opcao.Id}, {u"descricao"_s, opcao.Descricao}});
            return opcoes;
        };
        const QJsonObject objeto{{u"id_canal_venda"_s, Canal},
                                 {u"descricao_canal_venda"_s, DescricaoCanal},
                                 {u"exige_id_externo"_s, ExigeIdExterno},
                                 {u"pode_trocar_canal"_s, PodeTrocarCanal},
                                 {u"canais"_s, lista(Canais, u"id_canal_venda"_s)},
                                 {u"id_tabela_preco"_s, Tabela},
                                 {u"descricao_tabela_preco"_s, DescricaoTabela},
                                 {u"permite_trocar_tabela_preco"_s, PodeTrocarTabela},
                                 {u"tabelas_preco"_s, lista(Tabelas, u"id_tabela_preco"_s)},
                                 {u"id_condicao_pagamento"_s, Condicao},
                                 {u"descricao_condicao_pagamento"_s, DescricaoCondicao},
                                 {u"permite_trocar_condicao"_s, PodeTrocarCondicao},
                                 {u"condicoes"_s, lista(Condicoes, u"id_condicao_pagamento"_s)},
                                 {u"forma_aplicacao_desconto"_s, FormaDesconto},
                                 {u"pode_dar_desconto_acima_do_limite"_s, false},
                                 {u"pode_bonificar"_s, true},
                                 {u"motivos_bonificacao"_s, QJsonArray()},
                                 {u"usa_complemento_item"_s, false},
                                 {u"dias_validade_orcamento"_s, 0},
                                 {u"locais"_s, QJsonArray()}};
        return QJsonDocument(objeto).toJson(QJsonDocument::Compact);
    }
};

QByteArray AlvoContexto(int ACanal, int APessoa)
{
    return "/v1/vendas/contexto?id_canal_venda=" + QByteArray::number(ACanal) +
           "&id_pessoa=" + QByteArray::number(APessoa);
}

// One product of one presentation as a table prices it (no price: "possui_preco" false).
QByteArray PaginaProduto(int ATabela, int AIdProduto, const char *ADescricao, int AIdApresentacao,
                         const char *AApresentacao, const char *APreco)
{
    const QByteArray preco = APreco ? "\"possui_preco\":true,\"preco_venda\":\"" + QByteArray(APreco) + "\","
                                    : QByteArray("\"possui_preco\":false,");
    return "{\"id_tabela_preco\":" + QByteArray::number(ATabela) +
           ",\"descricao_tabela_preco\":\"T\",\"dados\":[{\"id_produto\":" + QByteArray::number(AIdProduto) +
           ",\"codigo_interno\":\"C\",\"descricao_produto\":\"" + ADescricao +
           "\",\"controla_estoque\":false,\"controla_lote\":false,\"controla_validade\":false,"
           "\"controla_numero_serie\":false,\"quantidade_disponivel_base\":\"0\",\"apresentacoes\":["
           "{\"id_produto_apresentacao\":" +
           QByteArray::number(AIdApresentacao) + ",\"descricao_apresentacao\":\"" + AApresentacao +
           "\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"apresentacao_base\":true,"
           "\"fator_conversao\":\"1.000000\"," +
           preco + "\"desconto_maximo\":\"12.5000\"}]}],\"tem_proxima_pagina\":false}";
}

QByteArray AlvoProduto(int ACanal, int APessoa, int ATabela, int AIdProduto)
{
    return "/v1/vendas/opcoes-produtos?pagina=1&tamanho_pagina=1&id_canal_venda=" +
           QByteArray::number(ACanal) + "&id_pessoa=" + QByteArray::number(APessoa) +
           "&id_tabela_preco=" + QByteArray::number(ATabela) +
           "&id_produto=" + QByteArray::number(AIdProduto) + "&pesquisa=";
}

// A number as a person types it and the fields show it, in the settings' separators.
QString Local(const QString &ATexto)
{
    return QString(ATexto)
        .replace(u'.', u'\x1')
        .replace(u',', FormatSettings().DecimalSeparator)
        .replace(u'\x1', FormatSettings().ThousandSeparator);
}

TVendaItem Item(int AIdProduto, const char *AProduto, int AIdApresentacao, const char *AApresentacao,
                const char *ATabela, const char *AVendido, const char *AQuantidade, bool ABonificacao = false)
{
    TVendaItem item;
    item.IdProduto = AIdProduto;
    item.DescricaoProduto = QString::fromUtf8(AProduto);
    item.IdProdutoApresentacao = AIdApresentacao;
    item.DescricaoApresentacao = QString::fromUtf8(AApresentacao);
    item.Bonificacao = ABonificacao;
    item.QuantidadeApresentacao = D(AQuantidade);
    item.PrecoTabela = D(ATabela);
    item.PrecoVendido = ABonificacao ? TNumeroDecimal() : D(AVendido);
    item.TotalItem = TotalLinhaVenda(item.PrecoVendido, item.QuantidadeApresentacao, ABonificacao);
    item.DescontoMaximo = D("5");
    return item;
}

// Product 10 "Parafuso" (Unidade) at 3,0000 sold at 2,0000, and product 20 "Cabo" (Metro) given as a bonus.
QList<TVendaItem> LinhasTabela()
{
    return {Item(10, "Parafuso", 100, "Unidade", "3", "2", "5"),
            Item(20, "Cabo", 200, "Metro", "3", "0", "2", true)};
}

// The lines: table price / sold price / total / limit of each.
QString Linhas(const QList<TVendaItem> &AItens)
{
    QStringList linhas;
    for (const TVendaItem &item : AItens)
        linhas.append(item.PrecoTabela.ParaTextoComEscala(4) + u" / "_s +
                      item.PrecoVendido.ParaTextoComEscala(4) + u" / "_s +
                      item.TotalItem.ParaTextoComEscala(2) + u" / "_s +
                      item.DescontoMaximo.ParaTextoComEscala(4));
    return linhas.join(u"; "_s);
}

// The entries of a combo, the selected one marked with "*", and whether the person may change it.
QString Entradas(const QComboBox *ACombo)
{
    QStringList entradas;
    for (int i = 0; i < ACombo->count(); ++i)
        entradas.append(ACombo->itemText(i) + (i == ACombo->currentIndex() ? u"*"_s : u""_s));
    return entradas.join(u"; "_s) + (ACombo->isEnabled() ? u" (aberta)"_s : u" (fechada)"_s);
}

// Each message box in order: "pergunta: text" or "aviso: text".
QString Mensagens(const TDialogosRoteirizados &ADialogos)
{
    QStringList mensagens;
    for (const TChamadaDialogo &chamada : ADialogos.Chamadas())
        mensagens.append((chamada.Tipo == TTipoChamadaDialogo::tcPergunta ? u"pergunta: "_s : u"aviso: "_s) +
                         chamada.Texto);
    return mensagens.join(u" | "_s);
}

// The page as the header sees it: its editors, its lines, the client chosen in its lookup.
class TPaginaTeste final : public QWidget
{
public:
    TCampoLista *Canal = new TCampoLista(this);
    TCampoLista *Tabela = new TCampoLista(this);
    TCampoLista *Condicao = new TCampoLista(this);
    QLabel *RotuloIdExterno = new QLabel(this);
    TCampoTexto *IdExterno = new TCampoTexto(this);
    TCampoTexto *Percentual = new TCampoTexto(this);
    TCampoTexto *Valor = new TCampoTexto(this);
    QLabel *Ajuda = new QLabel(this);
    QLabel *Subtotal = new QLabel(this);
    QLabel *Total = new QLabel(this);
    QLabel *Aviso = new QLabel(this);
    QList<TVendaItem> Itens;
    int Cliente = 0;
    std::unique_ptr<TCabecalhoVenda> Cabecalho;

    explicit TPaginaTeste(THTTP *AHTTP)
    {
        TEditoresCabecalhoVenda editores;
        editores.Canal = Canal;
        editores.TabelaPreco = Tabela;
        editores.Condicao = Condicao;
        editores.RotuloIdExterno = RotuloIdExterno;
        editores.IdExterno = IdExterno;
        editores.DescontoPercentual = Percentual;
        editores.DescontoValor = Valor;
        editores.AjudaDesconto = Ajuda;
        editores.Subtotal = Subtotal;
        editores.Total = Total;
        editores.AvisoDesconto = Aviso;
        TLigacoesCabecalhoVenda ligacoes;
        ligacoes.Dono = this;
        ligacoes.IdCliente = [this] { return Cliente; };
        ligacoes.Linhas = [this] { return LinhasCabecalhoVenda(Itens); };
        ligacoes.SubstituirValoresLinhas = [this](const QList<TValoresLinhaVenda> &AValores) {
            for (qsizetype i = 0; i < Itens.size(); ++i)
                AplicarValoresLinhaVenda(Itens[i], AValores.at(i));
        };
        Cabecalho = std::make_unique<TCabecalhoVenda>(AHTTP, SessaoContextoAutenticado(), u"/vendas"_s,
                                                      editores, TTextosCabecalhoVenda::Venda(), ligacoes);
    }

    // A person typing over a discount field.
    static void Digitar(TCampoTexto *ACampo, const QString &ATexto)
    {
        ACampo->selectAll();
        QTest::keyClicks(ACampo, Local(ATexto));
    }

    // The discount and totals: percentage | value | form | subtotal | total.
    QString Desconto() const
    {
        return QStringList{Percentual->text(), Valor->text(), Cabecalho->DescontoForma(), Subtotal->text(),
                           Total->text()}
            .join(u" | "_s);
    }
};

// A stored sale on channel 3, table 6 "Atacado", condition 9 "30/60/90", 15 % of 99,99 typed.
TCabecalhoGuardadoVenda Guardada()
{
    TCabecalhoGuardadoVenda venda;
    venda.IdCanalVenda = 3;
    venda.DescricaoCanalVenda = u"Balcão"_s;
    venda.IdPessoa = 7;
    venda.IdTabelaPreco = 6;
    venda.DescricaoTabelaPreco = u"Atacado"_s;
    venda.IdCondicaoPagamento = 9;
    venda.DescricaoCondicaoPagamento = u"30/60/90"_s;
    venda.DescontoForma = u"P"_s;
    venda.DescontoPercentual = D("15");
    venda.DescontoValor = D("15");
    return venda;
}

enum class TDigitado
{
    Nada,
    Percentual,
    Valor
};

// The discount typed over some lines, in either mode.
struct TCasoDesconto
{
    const char *Nome;
    int FormaDesconto;
    QList<TVendaItem> Itens;
    TDigitado Digitado;
    QString Texto;
    // percentage | value | form | subtotal | total, as the Desconto() of the fixture
    QString Esperado;
    bool NoTotal;
};

const QList<TCasoDesconto> &CasosDesconto()
{
    static const QList<TCasoDesconto> casos = {
        {"percentual sobre 123,45: valor arredondado meio para par",
         2,
         {Item(10, "Parafuso", 100, "Unidade", "123.45", "123.45", "1")},
         TDigitado::Percentual,
         u"10"_s,
         u"10 | 12,34 | P | 123,45 | 111,11"_s,
         true},
        {"valor sobre 30,00: percentual com quatro casas",
         2,
         {Item(10, "Parafuso", 100, "Unidade", "10", "10", "3")},
         TDigitado::Valor,
         u"10"_s,
         u"33,3333 | 10 | V | 30,00 | 20,00"_s,
         true},
        {"valor sem linhas: percentual zero",
         2,
         {},
         TDigitado::Valor,
         u"5"_s,
         u"0,0000 | 5 | V | 0,00 | -5,00"_s,
         true},
        {"milhares no subtotal e no total",
         2,
         {Item(10, "Parafuso", 100, "Unidade", "1234.5", "1234.5", "2")},
         TDigitado::Valor,
         u"0,5"_s,
         u"0,0203 | 0,5 | V | 2.469,00 | 2.468,50"_s,
         true},
        // The line totals already carry their discount: the total is the subtotal, and the fields say what
        // the lines gave against the table (3,00 of 30,00), which the person cannot type over.
        {"item a item: o desconto das linhas só informa",
         1,
         {Item(10, "Parafuso", 100, "Unidade", "10", "9", "3"),
          Item(20, "Cabo", 200, "Metro", "4", "0", "1", true)},
         TDigitado::Valor,
         u"1"_s,
         u"10,0000 | 3,00 | V | 27,00 | 27,00"_s,
         false},
    };
    return casos;
}

// A table change and what it leaves behind.
enum class TAcaoTabela
{
    Escolhida, // the person picks "Atacado" in the table combo
    Cliente    // client 7 is chosen and its context names another table
};

enum class TResposta
{
    Nenhuma,
    Sim,
    Nao
};

struct TCasoTabela
{
    const char *Nome;
    TAcaoTabela Acao;
    // The context of client 7: its tables and whether it lets the person change them (default 6).
    QList<TOpcaoTeste> TabelasCliente;
    bool PodeTrocarCliente;
    TResposta Resposta;
    bool CaboComPreco;
    QString Tabelas;   // the table combo after the change
    int TabelaEnviada; // the table selected, which the page sends
    QString Linhas;
    QString Mensagens;
};

const QString CLinhasVarejo = u"3.0000 / 2.0000 / 10.00 / 5.0000; 3.0000 / 0.0000 / 0.00 / 5.0000"_s;
const QString CLinhasAtacado = u"6.0000 / 4.0000 / 20.00 / 12.5000; 6.0000 / 0.0000 / 0.00 / 12.5000"_s;
const QString CPergunta =
    u"pergunta: Esta venda passa a usar a tabela \"Atacado\".\r\n\r\nOs 2 item(ns) já lançados "
    u"serão relidos por ela, mantendo o desconto em percentual. Deseja trocar?"_s;
const QString CSemPrecoNova =
    u"aviso: A venda continua na tabela anterior.\r\n\r\nEstes itens não têm preço na "
    u"tabela nova:\r\n  - Cabo (Metro)\r\n\r\nTire as linhas ou volte o cliente e o canal "
    u"como estavam."_s;
const QString CSemPrecoEscolhida =
    u"aviso: A venda continua na tabela anterior.\r\n\r\nEstes itens não têm preço "
    u"na tabela escolhida:\r\n  - Cabo (Metro)\r\n\r\nTire as linhas ou escolha "
    u"outra tabela."_s;

const QList<TCasoTabela> &CasosTabela()
{
    const QList<TOpcaoTeste> ambas = {{5, u"Varejo"_s}, {6, u"Atacado"_s}};
    const QList<TOpcaoTeste> semVarejo = {{6, u"Atacado"_s}, {7, u"Feira"_s}};
    static const QList<TCasoTabela> casos = {
        {"escolhida, todas com preço: relidas sem pergunta",
         TAcaoTabela::Escolhida,
         {},
         true,
         TResposta::Nenhuma,
         true,
         u"Varejo; Atacado* (aberta)"_s,
         6,
         CLinhasAtacado,
         {}},
        {"escolhida, uma sem preço: nada muda, a lista volta",
         TAcaoTabela::Escolhida,
         {},
         true,
         TResposta::Nenhuma,
         false,
         u"Varejo*; Atacado (aberta)"_s,
         5,
         CLinhasVarejo,
         CSemPrecoEscolhida},
        {"cliente, aceita", TAcaoTabela::Cliente, ambas, true, TResposta::Sim, true,
         u"Varejo; Atacado* (aberta)"_s, 6, CLinhasAtacado, CPergunta},
        // The lines stay priced in "Varejo", which the context no longer lists: it stays selectable and is
        // the one sent.
        {"cliente, recusada, tabela que o contexto já não lista", TAcaoTabela::Cliente, semVarejo, true,
         TResposta::Nao, true, u"Atacado; Feira; Varejo* (aberta)"_s, 5, CLinhasVarejo, CPergunta},
        {"cliente, aceita, uma sem preço", TAcaoTabela::Cliente, semVarejo, true, TResposta::Sim, false,
         u"Atacado; Feira; Varejo* (aberta)"_s, 5, CLinhasVarejo, CPergunta + u" | "_s + CSemPrecoNova},
        {"cliente, o contexto impõe a tabela: relidas sem pergunta",
         TAcaoTabela::Cliente,
         semVarejo,
         false,
         TResposta::Nenhuma,
         true,
         u"Atacado* (fechada)"_s,
         6,
         CLinhasAtacado,
         {}},
    };
    return casos;
}

} // namespace

class TTesteVendaCabecalho final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }

    void RotearContexto(int ACanal, int APessoa, const TContextoTeste &AContexto)
    {
        Servidor().Rotear("GET", AlvoContexto(ACanal, APessoa),
                          TRespostaRoteirizada::Json(200, AContexto.Json()));
    }

    // Both products in table ATabela for client APessoa on channel 3: Parafuso at 6,0000, Cabo at 6,0000 or
    // without a price.
    void RotearProdutos(int APessoa, int ATabela, bool ACaboComPreco)
    {
        Servidor().Rotear("GET", AlvoProduto(3, APessoa, ATabela, 10),
                          TRespostaRoteirizada::Json(
                              200, PaginaProduto(ATabela, 10, "Parafuso", 100, "Unidade", "6.0000")));
        Servidor().Rotear("GET", AlvoProduto(3, APessoa, ATabela, 20),
                          TRespostaRoteirizada::Json(200, PaginaProduto(ATabela, 20, "Cabo", 200, "Metro",
                                                                        ACaboComPreco ? "6.0000" : nullptr)));
    }

    // A new sale made editable, with the default context.
    std::unique_ptr<TPaginaTeste> NovaVenda(const TContextoTeste &AContexto = {},
                                            const QList<TVendaItem> &AItens = {})
    {
        RotearContexto(0, 0, AContexto);
        auto pagina = std::make_unique<TPaginaTeste>(HTTP());
        pagina->Cabecalho->PrepararNovo();
        pagina->Cabecalho->AplicarSomenteLeitura(false, false);
        pagina->Itens = AItens;
        pagina->Cabecalho->LinhasAlteradas();
        return pagina;
    }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }

    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }

    void cleanupTestCase() { FSessao.reset(); }

    // A new sale: each combo from the context, its default selected, open only when it may change and has
    // more than one entry; the external number as the channel asks; the product source under the defaults.
    void novo()
    {
        TContextoTeste contexto;
        contexto.Canais = {{3, u"Balcão"_s}};
        contexto.PodeTrocarCondicao = false;
        contexto.Tabela = 6;
        contexto.DescricaoTabela = u"Atacado"_s;
        contexto.ExigeIdExterno = true;
        contexto.DescricaoCanal = u" Balcão "_s;
        const auto pagina = NovaVenda(contexto);
        QCOMPARE(Entradas(pagina->Canal), u"Balcão* (fechada)"_s);
        QCOMPARE(Entradas(pagina->Tabela), u"Varejo; Atacado* (aberta)"_s);
        QCOMPARE(Entradas(pagina->Condicao), u"À vista* (fechada)"_s);
        QCOMPARE(pagina->RotuloIdExterno->text(), u"Número  Balcão"_s);
        QVERIFY(!pagina->RotuloIdExterno->isHidden() && !pagina->IdExterno->isHidden());
        QCOMPARE(pagina->Ajuda->text(), u"Percentual e valor: mexer em um refaz o outro."_s);
        QCOMPARE(pagina->Desconto(), Local(u"0,0000 | 0,00 | V | 0,00 | 0,00"_s));
        pagina->IdExterno->setText(u"  PED-1 "_s);
        QCOMPARE(pagina->Cabecalho->IdExterno(), u"PED-1"_s);
        QCOMPARE(pagina->Cabecalho->IdTabelaPrecoAtual(), 6);
        const auto fonte = pagina->Cabecalho->ProdutoFonte();
        QCOMPARE(QList<int>({fonte->IdCanalVenda(), fonte->IdPessoa(), fonte->IdTabelaPreco()}),
                 QList<int>({3, 0, 6}));
        QVERIFY(pagina->Cabecalho->DescontoNoTotal());

        // Without the requirement the number is neither shown nor sent.
        pagina->Cabecalho->Limpar();
        QCOMPARE(pagina->Cabecalho->IdTabelaPrecoAtual(), 0);
        QCOMPARE(pagina->Tabela->count(), 0);
        RotearContexto(0, 0, TContextoTeste());
        pagina->Cabecalho->PrepararNovo();
        QVERIFY(pagina->RotuloIdExterno->isHidden() && pagina->IdExterno->isHidden());
        QCOMPARE(pagina->Cabecalho->IdExterno(), QString());
    }

    void desconto_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosDesconto().size(); ++i)
            QTest::newRow(CasosDesconto().at(i).Nome) << i;
    }

    void desconto()
    {
        QFETCH(int, caso);
        const TCasoDesconto &c = CasosDesconto().at(caso);
        TContextoTeste contexto;
        contexto.FormaDesconto = c.FormaDesconto;
        const auto pagina = NovaVenda(contexto, c.Itens);
        TPaginaTeste::Digitar(c.Digitado == TDigitado::Percentual ? pagina->Percentual : pagina->Valor,
                              c.Texto);
        QCOMPARE(pagina->Desconto(), Local(c.Esperado));
        QCOMPARE(pagina->Cabecalho->DescontoNoTotal(), c.NoTotal);
        QCOMPARE(pagina->Percentual->isReadOnly(), !c.NoTotal);
        QCOMPARE(pagina->Valor->isReadOnly(), !c.NoTotal);
        QCOMPARE(pagina->Ajuda->text(), c.NoTotal ? u"Percentual e valor: mexer em um refaz o outro."_s
                                                  : u"A empresa aplica o desconto item a item."_s);
    }

    // Lines changed after the discount was typed: the field not typed last follows the one typed last, so
    // percentage and value sent agree.
    void descontoAcompanhaAsLinhas()
    {
        const auto pagina = NovaVenda({}, {Item(10, "Parafuso", 100, "Unidade", "200", "200", "1")});
        TPaginaTeste::Digitar(pagina->Percentual, u"10"_s);
        pagina->Itens.append(Item(20, "Cabo", 200, "Metro", "100", "100", "1"));
        pagina->Cabecalho->LinhasAlteradas();
        QCOMPARE(pagina->Desconto(), Local(u"10 | 30,00 | P | 300,00 | 270,00"_s));
        QCOMPARE(pagina->Cabecalho->DescontoValor(), D("30"));

        TPaginaTeste::Digitar(pagina->Valor, u"30"_s);
        pagina->Itens.removeLast();
        pagina->Cabecalho->LinhasAlteradas();
        QCOMPARE(pagina->Desconto(), Local(u"15,0000 | 30 | V | 200,00 | 170,00"_s));
        QCOMPARE(pagina->Cabecalho->DescontoPercentual(), D("15"));
    }

    void tabela_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosTabela().size(); ++i)
            QTest::newRow(CasosTabela().at(i).Nome) << i;
    }

    void tabela()
    {
        QFETCH(int, caso);
        const TCasoTabela &c = CasosTabela().at(caso);
        TDialogosRoteirizadosInstalados dialogos;
        const auto pagina = NovaVenda({}, LinhasTabela());
        const int antes = Servidor().QuantidadeRequisicoes();
        if (c.Resposta == TResposta::Sim)
            dialogos->ResponderSim();
        else if (c.Resposta == TResposta::Nao)
            dialogos->ResponderNao();
        if (c.Acao == TAcaoTabela::Escolhida) {
            RotearProdutos(0, 6, c.CaboComPreco);
            pagina->Tabela->setFocus();
            QTest::keyClick(pagina->Tabela, Qt::Key_Down);
        } else {
            TContextoTeste cliente;
            cliente.Tabela = 6;
            cliente.DescricaoTabela = u"Atacado"_s;
            cliente.Tabelas = c.TabelasCliente;
            cliente.PodeTrocarTabela = c.PodeTrocarCliente;
            RotearContexto(3, 7, cliente);
            RotearProdutos(7, 6, c.CaboComPreco);
            pagina->Cliente = 7;
            pagina->Cabecalho->ClienteAlterado();
        }
        QCOMPARE(Mensagens(*dialogos), c.Mensagens);
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        QCOMPARE(Entradas(pagina->Tabela), c.Tabelas);
        QCOMPARE(pagina->Cabecalho->IdTabelaPrecoSelecionada(), c.TabelaEnviada);
        QCOMPARE(pagina->Cabecalho->IdTabelaPrecoAtual(), c.TabelaEnviada);
        QCOMPARE(pagina->Cabecalho->ProdutoFonte()->IdTabelaPreco(), c.TabelaEnviada);
        QCOMPARE(Linhas(pagina->Itens), c.Linhas);
        // Each product asked once in the new table, and only when the change goes ahead.
        QList<QByteArray> produtosPedidos;
        for (const TRequisicaoGravada &requisicao : Servidor().Requisicoes().mid(antes)) {
            if (requisicao.Alvo.startsWith("/v1/vendas/opcoes-produtos"))
                produtosPedidos.append(requisicao.Alvo);
        }
        const int pessoa = c.Acao == TAcaoTabela::Cliente ? 7 : 0;
        QCOMPARE(produtosPedidos,
                 c.Resposta == TResposta::Nao
                     ? QList<QByteArray>()
                     : QList<QByteArray>({AlvoProduto(3, pessoa, 6, 10), AlvoProduto(3, pessoa, 6, 20)}));
        QCOMPARE(pagina->Subtotal->text(),
                 c.Linhas == CLinhasAtacado ? Local(u"20,00"_s) : Local(u"10,00"_s));
    }

    // A stored sale shown: one entry per combo, closed; the discount as stored, never recomputed; the limit
    // warning exactly with the stored flag.
    void guardada()
    {
        auto pagina = std::make_unique<TPaginaTeste>(HTTP());
        pagina->Itens = {Item(10, "Parafuso", 100, "Unidade", "99.99", "99.99", "1")};
        TCabecalhoGuardadoVenda venda = Guardada();
        venda.IdExterno = u"MK-9"_s;
        venda.DescontoAcimaDoLimite = true;
        pagina->Cabecalho->MostrarGuardado(venda);
        QCOMPARE(Entradas(pagina->Canal), u"Balcão* (fechada)"_s);
        QCOMPARE(Entradas(pagina->Tabela), u"Atacado* (fechada)"_s);
        QCOMPARE(Entradas(pagina->Condicao), u"30/60/90* (fechada)"_s);
        QCOMPARE(pagina->RotuloIdExterno->text(), u"Número Balcão"_s);
        QCOMPARE(pagina->IdExterno->text(), u"MK-9"_s);
        QVERIFY(!pagina->IdExterno->isHidden());
        QCOMPARE(pagina->Desconto(), Local(u"15,0000 | 15,00 | P | 99,99 | 84,99"_s));
        QVERIFY(!pagina->Aviso->isHidden());
        QCOMPARE(pagina->Aviso->text(), u"Desconto acima do limite"_s);
        QVERIFY(pagina->Percentual->isReadOnly());

        venda.DescontoAcimaDoLimite = false;
        venda.DescontoForma.clear();
        venda.IdExterno.clear();
        pagina->Cabecalho->MostrarGuardado(venda);
        QVERIFY(pagina->Aviso->isHidden());
        QVERIFY(pagina->IdExterno->isHidden());
        QCOMPARE(pagina->Cabecalho->DescontoForma(), u"V"_s);
    }

    // A stored sale entering edit keeps its channel, table and condition, each as one more entry when the
    // context no longer lists it, new lines are priced in its table, and its discount goes back as read.
    void edicaoMantemOGuardado()
    {
        TContextoTeste contexto;
        contexto.Tabelas = {{5, u"Varejo"_s}};
        RotearContexto(3, 7, contexto);
        auto pagina = std::make_unique<TPaginaTeste>(HTTP());
        pagina->Cliente = 7;
        pagina->Itens = {Item(10, "Parafuso", 100, "Unidade", "99.99", "99.99", "1")};
        pagina->Cabecalho->MostrarGuardado(Guardada());
        pagina->Cabecalho->PrepararEdicao(Guardada(), true);
        pagina->Cabecalho->AplicarSomenteLeitura(false, false);
        QCOMPARE(Entradas(pagina->Canal), u"Balcão*; Marketplace (aberta)"_s);
        QCOMPARE(Entradas(pagina->Tabela), u"Varejo; Atacado* (aberta)"_s);
        QCOMPARE(Entradas(pagina->Condicao), u"À vista; 30 dias; 30/60/90* (aberta)"_s);
        QCOMPARE(QList<int>(
                     {pagina->Cabecalho->IdCanalSelecionado(), pagina->Cabecalho->IdTabelaPrecoSelecionada(),
                      pagina->Cabecalho->IdCondicaoSelecionada(), pagina->Cabecalho->IdTabelaPrecoAtual()}),
                 QList<int>({3, 6, 9, 6}));
        const auto fonte = pagina->Cabecalho->ProdutoFonte();
        QCOMPARE(QList<int>({fonte->IdCanalVenda(), fonte->IdPessoa(), fonte->IdTabelaPreco()}),
                 QList<int>({3, 7, 6}));
        QCOMPARE(pagina->Desconto(), Local(u"15,0000 | 15,00 | P | 99,99 | 84,99"_s));
        QCOMPARE(pagina->Cabecalho->DescontoPercentual(), D("15"));
        QCOMPARE(pagina->Cabecalho->DescontoValor(), D("15"));
        QCOMPARE(pagina->Cabecalho->DescontoForma(), u"P"_s);

        // The lines change: the value follows the stored percentage.
        pagina->Itens.append(Item(20, "Cabo", 200, "Metro", "0.01", "0.01", "1"));
        pagina->Cabecalho->LinhasAlteradas();
        QCOMPARE(pagina->Desconto(), Local(u"15,0000 | 15,00 | P | 100,00 | 85,00"_s));
    }

    // The context forbids changing the table and imposes another: the lines move to it without a question,
    // unless the document is bound to another one's prices.
    void edicaoComTabelaImposta_data()
    {
        QTest::addColumn<bool>("conferir");
        QTest::addColumn<QString>("tabelas");
        QTest::addColumn<QString>("linhas");
        QTest::newRow("conferida: relidas na tabela do contexto")
            << true << u"Varejo* (fechada)"_s << u"6.0000 / 4.0000 / 20.00 / 12.5000"_s;
        QTest::newRow("presa a outro documento: fica na guardada")
            << false << u"Varejo; Atacado* (fechada)"_s << u"3.0000 / 2.0000 / 10.00 / 5.0000"_s;
    }

    void edicaoComTabelaImposta()
    {
        QFETCH(bool, conferir);
        QFETCH(QString, tabelas);
        QFETCH(QString, linhas);
        TDialogosRoteirizadosInstalados dialogos;
        TContextoTeste contexto;
        contexto.Tabelas = {{5, u"Varejo"_s}};
        contexto.PodeTrocarTabela = false;
        RotearContexto(3, 7, contexto);
        RotearProdutos(7, 5, true);
        auto pagina = std::make_unique<TPaginaTeste>(HTTP());
        pagina->Cliente = 7;
        pagina->Itens = {Item(10, "Parafuso", 100, "Unidade", "3", "2", "5")};
        pagina->Cabecalho->PrepararEdicao(Guardada(), conferir);
        pagina->Cabecalho->AplicarSomenteLeitura(false, false);
        QCOMPARE(dialogos->Chamadas().size(), 0);
        QCOMPARE(Entradas(pagina->Tabela), tabelas);
        QCOMPARE(Linhas(pagina->Itens), linhas);
        QCOMPARE(pagina->Cabecalho->ProdutoFonte()->IdTabelaPreco(), conferir ? 5 : 6);
        QCOMPARE(pagina->Cabecalho->IdTabelaPrecoAtual(), conferir ? 5 : 6);
        // The stored percentage carried to the repriced lines; lines that stay keep the value as stored.
        QCOMPARE(pagina->Valor->text(), conferir ? Local(u"3,00"_s) : Local(u"15,00"_s));
    }

    void lerDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vazio") << u"   "_s << 2 << u"0"_s;
        QTest::newRow("ilegível") << u"dez"_s << 2 << u"0"_s;
        QTest::newRow("com espaços") << u" 12,5 "_s << 2 << u"12.5"_s;
        QTest::newRow("meio para par, abaixo") << u"1,23445"_s << 4 << u"1.2344"_s;
        QTest::newRow("meio para par, acima") << u"1,23455"_s << 4 << u"1.2346"_s;
        QTest::newRow("mais casas que o pedido") << u"0,125"_s << 2 << u"0.12"_s;
    }

    void lerDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        TCampoTexto campo;
        campo.setText(Local(texto));
        QCOMPARE(TCabecalhoVenda::LerDecimal(&campo, casas), D(esperado.toLatin1().constData()));
    }
};

QUELVORA_TESTE_MAIN(tst_venda_cabecalho, TTesteVendaCabecalho)

} // namespace tst_venda_cabecalho

#include "tst_venda_cabecalho.moc"
