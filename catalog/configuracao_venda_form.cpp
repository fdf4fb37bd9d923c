/*
 * Shows the company's sale settings in five cards and saves them as one record. The base class
 * drives the page: CriarControles builds the fields, Carregar fetches the two selection lists and
 * then the record, and Mostrar copies the record into the fields. Salvar goes the other way,
 * checking the typed values, translating combo positions into codes and passing the API's answer
 * to Mostrar again. FConfiguracao holds the record last shown and supplies the version for the
 * next save. Two small update methods keep the discount help and the printing combo in step with
 * the fields they depend on.
 */
#include "catalog/configuracao_venda_form.h"

#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/painel.h"

#include <QLabel>
#include <QScrollArea>

namespace {

// Adds the options in list order, so a line's position in the combo equals its position in Opcoes.
// IndiceDoCodigo and CodigoDoIndice rely on that match, so the combo must not be sorted or given
// extra lines.
void PreencherCodigos(TCampoLista *ALista, const TListaCodigosVenda &ACodigos)
{
    for (const TOpcaoCodigoVenda &opcao : ACodigos.Opcoes)
        ALista->addItem(opcao.Descricao);
    // QComboBox selects the first line when it is added to an empty combo; -1 removes that
    // selection until Mostrar sets the stored one.
    ALista->setCurrentIndex(-1);
}

} // namespace

// The four texts follow the field order of TTextosConfiguracao, the last being the right that
// decides PodeAlterar. The context is copied into the first two API objects and moved into the
// third. Members are initialised in the order of their declaration, so FCondicaoAPI has to stay
// declared after the other two, or they would receive an emptied pointer.
TConfiguracaoVendaForm::TConfiguracaoVendaForm(QWidget *AOwner, THTTP *AHTTP,
                                               std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                               const QStringList &APermissoes, bool AAdministradorSistema)
    : TfrmConfiguracaoBase(AOwner, APermissoes, AAdministradorSistema,
                           {QStringLiteral("Configuração de vendas"),
                            QStringLiteral("Defina as regras comerciais utilizadas pela empresa atual."),
                            QStringLiteral("As alterações serão aplicadas às próximas vendas."),
                            QStringLiteral("CONFIGURACAO_VENDA.ALTERAR")})
    , FAPI(AHTTP, AContexto)
    , FFuncaoAPI(AHTTP, AContexto)
    , FCondicaoAPI(AHTTP, std::move(AContexto))
{}

TDescritorPagina TConfiguracaoVendaForm::Descritor()
{
    return {QStringLiteral("configuracao-venda"), QStringLiteral("Config Vendas"),
            QStringLiteral("CONFIGURACAO_VENDA")};
}

// Builds the cards from top to bottom with fixed coordinates relative to each card's content. The
// height given to CriarSecao has to cover the lowest control: in the discount card the help text
// ends at 104 + 44 = 148, within 160. No values are loaded here.
void TConfiguracaoVendaForm::CriarControles()
{
    // The base must run first, because it provides the scroll area that CriarSecao adds the cards
    // to and that the last handler below uses.
    TfrmConfiguracaoBase::CriarControles();
    // The label is not returned because nothing changes it later; its Qt parent owns and deletes
    // it.
    const auto rotulo = [](QWidget *APai, const QString &ATexto, int AX, int AY) {
        auto *label = new QLabel(ATexto, APai);
        label->setGeometry(AX, AY, 400, 20);
    };
    // Combos are 400 wide, so one at x = 24 ends at 424 and the help texts beside it start at 448,
    // leaving a gap of 24.
    const auto lista = [](QWidget *APai, const char *ANome, int AX, int AY) {
        auto *campo = Nomeado(new TCampoLista(APai), ANome);
        campo->setGeometry(AX, AY, 400, 36);
        return campo;
    };
    const auto marcacao = [](QWidget *APai, const char *ANome, const QString &ATexto, int AY) {
        auto *campo = Nomeado(new TCampoMarcacao(ATexto, APai), ANome);
        campo->setGeometry(24, AY, 700, 24);
        return campo;
    };

    // The two lines of cmbFormaDesconto are tied to their positions: 0 is item by item and 1 is
    // the sale total. Mostrar, AtualizarAjudaDesconto and Salvar all use these numbers, so
    // reordering the lines means changing all three. There is no reserve position here, so an
    // empty selection stays empty and Salvar refuses it.
    FSecaoDesconto = CriarSecao(QStringLiteral("Desconto"), QStringLiteral("Descontos"), 160);
    QWidget *pnl = FSecaoDesconto.Conteudo;
    rotulo(pnl, QStringLiteral("Forma de aplicar o desconto"), 24, 8);
    cmbFormaDesconto = lista(pnl, "cmbFormaDesconto", 24, 32);
    cmbFormaDesconto->addItems(
        {QStringLiteral("Desconto item a item"), QStringLiteral("Desconto no total da venda")});
    cmbFormaDesconto->setCurrentIndex(-1);
    // Created empty; AtualizarAjudaDesconto writes the text that matches the selected form.
    lblAjudaFormaDesconto = CriarAjuda(pnl, "lblAjudaFormaDesconto", QString(), QRect(448, 28, 400, 60));
    rotulo(pnl, QStringLiteral("Desconto máximo padrão (%)"), 24, 84);
    edtDescontoMaximo = Nomeado(new TCampoTexto(pnl), "edtDescontoMaximo");
    edtDescontoMaximo->setGeometry(24, 108, 200, 36);
    edtDescontoMaximo->DefinirLimiteDigitacao(12);
    CriarAjuda(
        pnl, "lblAjudaDescontoMaximo",
        QStringLiteral("Este limite será usado quando não existir uma regra mais específica. Informe zero "
                       "para não permitir desconto."),
        QRect(248, 104, 600, 44));

    FSecaoOrcamento = CriarSecao(QStringLiteral("Orcamento"), QStringLiteral("Orçamento e vencimentos"), 124);
    pnl = FSecaoOrcamento.Conteudo;
    rotulo(pnl, QStringLiteral("Validade do orçamento (dias)"), 24, 8);
    edtValidadeOrcamento = Nomeado(new TCampoTexto(pnl), "edtValidadeOrcamento");
    edtValidadeOrcamento->setGeometry(24, 32, 200, 36);
    SomenteDigitosAoDigitar(edtValidadeOrcamento, 4, true);
    rotulo(pnl, QStringLiteral("Vencimento que cai em fim de semana"), 248, 8);
    cmbAjusteVencimento = lista(pnl, "cmbAjusteVencimento", 248, 32);
    PreencherCodigos(cmbAjusteVencimento, CodigosAjusteVencimento());
    CriarAjuda(pnl, "lblAjudaAjusteVencimento",
               QStringLiteral("Feriado não entra nessa conta: feriado municipal muda de cidade para cidade."),
               QRect(248, 76, 600, 40));

    FSecaoVendedor = CriarSecao(QStringLiteral("Vendedor"), QStringLiteral("Vendedor"), 200);
    pnl = FSecaoVendedor.Conteudo;
    rotulo(pnl, QStringLiteral("Função que significa vendedor"), 24, 8);
    // Left without lines here, as is cmbCondicaoPadrao below: their choices come from the API and
    // are filled in by Mostrar.
    cmbFuncaoVendedor = lista(pnl, "cmbFuncaoVendedor", 24, 32);
    CriarAjuda(
        pnl, "lblAjudaFuncaoVendedor",
        QStringLiteral("O vendedor é uma pessoa cadastrada como colaborador. Como os nomes das funções são "
                       "livres, a empresa escolhe aqui a que significa vendedor."),
        QRect(448, 28, 400, 60));
    chkPermiteTrocarTabelaPreco =
        marcacao(pnl, "chkPermiteTrocarTabelaPreco",
                 QStringLiteral("O vendedor pode trocar a tabela de preço do cliente"), 96);
    chkPermiteTrocarCondicao =
        marcacao(pnl, "chkPermiteTrocarCondicao",
                 QStringLiteral("O vendedor pode trocar a condição de pagamento do cliente"), 124);
    CriarAjuda(
        pnl, "lblAjudaPermiteTrocar",
        QStringLiteral("Desmarque quando quem define a tabela e as condições do cliente for o analista de "
                       "crédito, e o vendedor não puder mudar isso na venda."),
        QRect(24, 150, 800, 44));

    FSecaoVenda = CriarSecao(QStringLiteral("Venda"), QStringLiteral("Na tela de venda"), 284);
    pnl = FSecaoVenda.Conteudo;
    rotulo(pnl, QStringLiteral("Condição de pagamento padrão"), 24, 8);
    cmbCondicaoPadrao = lista(pnl, "cmbCondicaoPadrao", 24, 32);
    CriarAjuda(
        pnl, "lblAjudaCondicaoPadrao",
        QStringLiteral("A venda abre com ela preenchida, e ela é a que vale para o cliente sem condições "
                       "liberadas quando o vendedor não pode trocar."),
        QRect(448, 28, 400, 60));
    chkUsaComplementoItem =
        marcacao(pnl, "chkUsaComplementoItem", QStringLiteral("A venda usa complemento no item"), 92);
    rotulo(pnl, QStringLiteral("O que sai na impressão"), 24, 120);
    cmbImpressaoComplemento = lista(pnl, "cmbImpressaoComplemento", 24, 144);
    PreencherCodigos(cmbImpressaoComplemento, CodigosImpressaoComplemento());
    CriarAjuda(
        pnl, "lblAjudaImpressaoComplemento",
        QStringLiteral("O complemento descreve o que o cliente levou quando o produto cadastrado é uma "
                       "base: sai do estoque o galão de tinta branca, e o cliente levou tinta azul."),
        QRect(448, 140, 400, 60));
    chkUsaEtapaRetirada =
        marcacao(pnl, "chkUsaEtapaRetirada",
                 QStringLiteral("Marcar no sistema quando o cliente retira a mercadoria"), 208);
    CriarAjuda(
        pnl, "lblAjudaEtapaRetirada",
        QStringLiteral("Marque somente se existe um computador no balcão da retirada. Sem isso, a entrega "
                       "continua sendo controlada pela via impressa."),
        QRect(24, 234, 800, 44));

    // Four rows of 72 starting at y = 8 end at 8 + 4 * 72 = 296, which is the height given. A
    // fifth row would need 368.
    FSecaoPedido = CriarSecao(QStringLiteral("Pedido"), QStringLiteral("Pedido de venda"), 296);
    pnl = FSecaoPedido.Conteudo;
    // One entry per row, so the four rows share a single layout loop.
    const struct
    {
        const char *Nome;
        QString Rotulo;
        // A reference, not a copy; it stays valid because each list is a static object inside its
        // function.
        const TListaCodigosVenda &Codigos;
        const char *NomeAjuda;
        QString Ajuda;
        // A reference to the form's own pointer. Assigning item.Campo in the loop therefore sets
        // cmbFaltaEstoque and the other members, even though the table is const, since const does
        // not extend to what a reference refers to.
        TCampoLista *&Campo;
    } pedido[] = {
        {"cmbFaltaEstoque", QStringLiteral("Quando falta estoque no pedido"), CodigosFaltaEstoque(),
         "lblAjudaFaltaEstoque",
         QStringLiteral("Define o que o pedido faz quando pede mais do que há disponível. Perguntar deixa o "
                        "vendedor escolher caso a caso."),
         cmbFaltaEstoque},
        {"cmbReservadoBalcao", QStringLiteral("Mercadoria reservada no balcão"), CodigosReservadoBalcao(),
         "lblAjudaReservadoBalcao",
         QStringLiteral(
             "O vendedor externo recebe comissão pelo que fechou. Por isso o padrão é o balcão não "
             "vender o que está reservado a um pedido."),
         cmbReservadoBalcao},
        {"cmbDistribuicao", QStringLiteral("Distribuição da mercadoria que chega"), CodigosDistribuicao(),
         "lblAjudaDistribuicao",
         QStringLiteral("Define como a mercadoria que entra no estoque é dividida entre os pedidos com saldo "
                        "pendente."),
         cmbDistribuicao},
        {"cmbFretePadrao", QStringLiteral("Quem paga o frete por padrão"), CodigosFretePadrao(),
         "lblAjudaFretePadrao",
         QStringLiteral(
             "O vendedor pode mudar o frete em cada pedido. O valor do frete não entra no pedido."),
         cmbFretePadrao},
    };
    // y is the top of the row: the label sits at y, the combo at y + 24 and the help at y + 20.
    // For the second row, y is 80, which puts its combo at 104 and its help at 100.
    int y = 8;
    for (const auto &item : pedido) {
        rotulo(pnl, item.Rotulo, 24, y);
        item.Campo = lista(pnl, item.Nome, 24, y + 24);
        PreencherCodigos(item.Campo, item.Codigos);
        CriarAjuda(pnl, item.NomeAjuda, item.Ajuda, QRect(448, y + 20, 400, 52));
        y += 72;
    }

    // Connected after the combos received their initial -1, so building the page does not run the
    // handler.
    connect(cmbFormaDesconto, &QComboBox::currentIndexChanged, this, [this] { AtualizarAjudaDesconto(); });
    // The clicked signal answers the user only; setChecked does not emit it, which is why Mostrar
    // calls AtualizarImpressao itself. The visual update comes second so that it runs with the
    // combo's new enabled state.
    connect(chkUsaComplementoItem, &QCheckBox::clicked, this, [this] {
        AtualizarImpressao();
        AtualizarVisualCampos(sbxConteudo);
    });
}

// Both lists must be ready before Mostrar, which fills the two combos from them. They are fetched
// only here, so the Mostrar that follows a save uses the same lists again. The extra entry with id
// 0 lets the user choose none, and the writer sends that as null.
void TConfiguracaoVendaForm::Carregar()
{
    FFuncoesAtivas = ItensPorId(FFuncaoAPI.Listar(QString(), true),
                                {{0, QStringLiteral("(a empresa não acompanha vendedor)")}});
    FCondicoesAtivas = ItensPorId(FCondicaoAPI.Listar(QString(), true),
                                  {{0, QStringLiteral("(a empresa ainda não escolheu)")}});
    Mostrar(FAPI.Obter());
}

// Used for the record read at creation and for the answer to a save. It replaces every field, so
// anything the API returns differently from what was typed becomes visible.
void TConfiguracaoVendaForm::Mostrar(const TConfiguracaoVenda &AConfiguracao)
{
    // Kept mainly for Versao, which has no field on the page and is needed by the next Salvar.
    FConfiguracao = AConfiguracao;
    // The record counts the forms from 1 and the combo from 0, so 1 becomes 0 and 2 becomes 1. Any
    // other value clears the selection instead of suggesting a rule.
    cmbFormaDesconto->setCurrentIndex(AConfiguracao.FormaAplicacaoDesconto == 1   ? 0
                                      : AConfiguracao.FormaAplicacaoDesconto == 2 ? 1
                                                                                  : -1);
    // Written with the same FormatSettings that Salvar uses to read the text back, so the decimal
    // separator agrees in both directions.
    edtDescontoMaximo->setText(AConfiguracao.DescontoMaximoPadrao.ParaTextoFormatado(FormatSettings()));
    edtValidadeOrcamento->setText(QString::number(AConfiguracao.DiasValidadeOrcamento));
    cmbAjusteVencimento->setCurrentIndex(
        CodigosAjusteVencimento().IndiceDoCodigo(AConfiguracao.AjusteVencimentoFimSemana));
    cmbImpressaoComplemento->setCurrentIndex(
        CodigosImpressaoComplemento().IndiceDoCodigo(AConfiguracao.ImpressaoComplementoItem));
    cmbFaltaEstoque->setCurrentIndex(
        CodigosFaltaEstoque().IndiceDoCodigo(AConfiguracao.AcaoFaltaEstoquePedido));
    cmbReservadoBalcao->setCurrentIndex(
        CodigosReservadoBalcao().IndiceDoCodigo(AConfiguracao.AcaoReservadoBalcao));
    cmbDistribuicao->setCurrentIndex(
        CodigosDistribuicao().IndiceDoCodigo(AConfiguracao.DistribuicaoMercadoriaChegada));
    cmbFretePadrao->setCurrentIndex(CodigosFretePadrao().IndiceDoCodigo(AConfiguracao.FretePadraoPedido));
    chkUsaComplementoItem->setChecked(AConfiguracao.UsaComplementoItem);
    chkPermiteTrocarTabelaPreco->setChecked(AConfiguracao.PermiteTrocarTabelaPreco);
    chkPermiteTrocarCondicao->setChecked(AConfiguracao.PermiteTrocarCondicao);
    chkUsaEtapaRetirada->setChecked(AConfiguracao.UsaEtapaRetirada);
    // The stored id and description are passed along with the fetched list, since the list alone
    // need not contain the id this company saved.
    PreencherComboComGuardado(cmbFuncaoVendedor, FFuncoesAtivas, AConfiguracao.IdFuncaoOperacionalVendedor,
                              AConfiguracao.DescricaoFuncaoOperacionalVendedor, QStringLiteral("Função %d"));
    PreencherComboComGuardado(cmbCondicaoPadrao, FCondicoesAtivas, AConfiguracao.IdCondicaoPagamentoPadrao,
                              AConfiguracao.DescricaoCondicaoPagamentoPadrao, QStringLiteral("Condição %d"));
    // Called directly because setCurrentIndex sends no signal when the index stays the same, as
    // when a save returns the same discount form.
    AtualizarAjudaDesconto();
    AtualizarImpressao();
}

// Chooses the help text by combo position. With nothing selected the index is -1, which falls into
// the default and empties the label.
void TConfiguracaoVendaForm::AtualizarAjudaDesconto()
{
    switch (cmbFormaDesconto->currentIndex()) {
    case 0:
        lblAjudaFormaDesconto->setText(
            QStringLiteral("O desconto será informado em cada item. O limite padrão poderá ser substituído "
                           "futuramente por um limite específico no preço da apresentação."));
        break;
    case 1:
        lblAjudaFormaDesconto->setText(QStringLiteral(
            "O usuário informará um único desconto para a venda. O Quelvora distribuirá o valor "
            "entre os itens para cálculo e emissão do documento fiscal."));
        break;
    default:
        lblAjudaFormaDesconto->clear();
    }
}

// The printing choice matters only when the sale uses the item complement. PodeAlterar is part of
// the test so that showing a record does not enable the combo again for a user who may only
// consult. Disabling keeps the selection, and Salvar still sends its code.
void TConfiguracaoVendaForm::AtualizarImpressao()
{
    cmbImpressaoComplemento->setEnabled(PodeAlterar() && chkUsaComplementoItem->isChecked());
}

// Checks the fields one at a time and stops at the first that fails, because Recusar raises and
// does not return. Nothing is sent until all three checks have passed. If the request fails,
// Mostrar is not reached, so the typed values and the old version remain on the page.
void TConfiguracaoVendaForm::Salvar()
{
    TConfiguracaoVendaGravacao dados;
    const int forma = cmbFormaDesconto->currentIndex();
    if (forma != 0 && forma != 1)
        Recusar(cmbFormaDesconto, QStringLiteral("Informe como o desconto será aplicado na venda."));
    // Position 0 becomes form 1, sent as "ITEM", and position 1 becomes form 2, sent as
    // "TOTAL_VENDA".
    dados.FormaAplicacaoDesconto = forma + 1;
    TOpcoesLeituraNumero opcoesDesconto;
    opcoesDesconto.CasasMaximas = CasasDescontoMaximoVenda;
    opcoesDesconto.PermiteNegativo = false;
    std::optional<TNumeroDecimal> desconto;
    // The value is compared only after a successful reading. The comparison is strict, so exactly
    // 100 is accepted, and negatives are ruled out by the options above.
    if (!TentarLerNumeroDigitado(edtDescontoMaximo->text(), FormatSettings(), opcoesDesconto, desconto) ||
        *desconto > TNumeroDecimal::DeInteiro(100))
        Recusar(edtDescontoMaximo, QStringLiteral("Informe um desconto máximo padrão entre 0% e 100%."));
    dados.DescontoMaximoPadrao = *desconto;
    int validade = 0;
    // Spaces around the number are trimmed before it is read, and zero days is accepted.
    if (!TentarLerInteiroDecimal(Trim(edtValidadeOrcamento->text()), validade) || validade < 0)
        Recusar(edtValidadeOrcamento,
                QStringLiteral("Informe os dias de validade do orçamento, a partir de zero."));
    dados.DiasValidadeOrcamento = validade;
    // The code combos need no check of their own: CodigoDoIndice gives the reserve code when
    // nothing is selected.
    dados.AjusteVencimentoFimSemana =
        CodigosAjusteVencimento().CodigoDoIndice(cmbAjusteVencimento->currentIndex());
    dados.UsaComplementoItem = chkUsaComplementoItem->isChecked();
    dados.ImpressaoComplementoItem =
        CodigosImpressaoComplemento().CodigoDoIndice(cmbImpressaoComplemento->currentIndex());
    dados.IdFuncaoOperacionalVendedor = LerIdSelecionadoCombo(cmbFuncaoVendedor);
    dados.IdCondicaoPagamentoPadrao = LerIdSelecionadoCombo(cmbCondicaoPadrao);
    dados.PermiteTrocarTabelaPreco = chkPermiteTrocarTabelaPreco->isChecked();
    dados.PermiteTrocarCondicao = chkPermiteTrocarCondicao->isChecked();
    dados.UsaEtapaRetirada = chkUsaEtapaRetirada->isChecked();
    dados.AcaoFaltaEstoquePedido = CodigosFaltaEstoque().CodigoDoIndice(cmbFaltaEstoque->currentIndex());
    dados.AcaoReservadoBalcao = CodigosReservadoBalcao().CodigoDoIndice(cmbReservadoBalcao->currentIndex());
    dados.DistribuicaoMercadoriaChegada =
        CodigosDistribuicao().CodigoDoIndice(cmbDistribuicao->currentIndex());
    dados.FretePadraoPedido = CodigosFretePadrao().CodigoDoIndice(cmbFretePadrao->currentIndex());
    // The version belongs to the record last shown. After a successful save, Mostrar stores the
    // one from the answer, so a second save without reopening the page sends the newer value.
    dados.Versao = FConfiguracao.Versao;
    Mostrar(FAPI.Atualizar(dados));
}

QString TConfiguracaoVendaForm::MensagemGravada() const
{
    return QStringLiteral("Configuração de vendas gravada com sucesso.");
}

// A new combo or check box has to be added to this list, or it stays editable for a user without
// the change right. The element type is spelled out because the list mixes combos and check boxes,
// which share only the QWidget base here. cmbImpressaoComplemento stays disabled if a record is
// shown afterwards, since AtualizarImpressao also tests PodeAlterar.
void TConfiguracaoVendaForm::AplicarSomenteLeitura()
{
    for (QWidget *controle : std::initializer_list<QWidget *>{
             cmbFormaDesconto, cmbAjusteVencimento, cmbFuncaoVendedor, chkPermiteTrocarTabelaPreco,
             chkPermiteTrocarCondicao, cmbCondicaoPadrao, chkUsaComplementoItem, cmbImpressaoComplemento,
             chkUsaEtapaRetirada, cmbFaltaEstoque, cmbReservadoBalcao, cmbDistribuicao, cmbFretePadrao})
        controle->setEnabled(false);
    // The two typed fields are made read-only instead of disabled, so they are handled outside the
    // loop.
    edtDescontoMaximo->setReadOnly(true);
    edtValidadeOrcamento->setReadOnly(true);
}
