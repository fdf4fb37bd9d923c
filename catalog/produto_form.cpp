/*
 * Runs the product page: a filtered list, and an editor in which a product owns presentations and
 * each presentation owns its prices and codes. FIndiceApresentacaoDetalhe names the selected
 * presentation; the price grid, the code grid and the cost field all reach their data through it.
 * Edits stay in memory, marked by state, until GravarRegistro sends the whole product. The cost is
 * held once, in FCusto, and converted for the presentation on show. FCarregando keeps the change
 * handlers quiet while the editors are filled by code.
 */
#include "catalog/produto_form.h"

#include "catalog/produto_apresentacao_form.h"
#include "catalog/produto_atributo_acesso_remoto.h"
#include "catalog/produto_codigo_form.h"
#include "catalog/produto_preco_form.h"
#include "catalog/produto_regras.h"
#include "catalog/produto_variacoes_form.h"
#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/validacao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <algorithm>

namespace {

// Uses the same FormatSettings that AplicarCustoPendente passes when reading, so a cost written
// into the field by this function is read back under the same conventions.
QString TextoDecimal(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoFormatado(FormatSettings());
}

// A category as the lists show it: under its parent when it has one.
QString TextoCategoria(const TCategoriaProduto &ACategoria)
{
    // With parent "Bebidas" and category "Sucos" this gives "Bebidas > Sucos"; without a parent,
    // just "Sucos".
    return ACategoria.DescricaoCategoriaPai.isEmpty()
               ? ACategoria.Descricao
               : ACategoria.DescricaoCategoriaPai + QStringLiteral(" > ") + ACategoria.Descricao;
}

bool ApresentacaoExcluida(const TProdutoApresentacao &AApresentacao)
{
    // A removed presentation can remain in the list with this state so that the save can report
    // it; code that looks for a live presentation has to test for it.
    return AApresentacao.Estado == earExcluida;
}

QTableWidget *CriarGradeItens(QWidget *APai, const char *ANome, int AY, int AAltura)
{
    // Places the bare table only. Columns, texts and behaviour come later, when CriarGrades wraps
    // it in a TGradeFilhos.
    auto *grade = Nomeado(new QTableWidget(APai), ANome);
    grade->setGeometry(24, AY, 800, AAltura);
    return grade;
}

// A tinted line naming the presentation whose items a section shows.
QLabel *CriarContexto(QWidget *APai, const char *ANomePainel, const char *ANomeRotulo)
{
    auto *painel = Nomeado(new TPainelSuperficie(APai), ANomePainel);
    painel->setGeometry(24, 8, 800, 32);
    painel->DefinirCor(CorPaleta(12));
    painel->DefinirCorFundo(CorPaleta(1));
    painel->DefinirRaio(6);
    // The layout stretches the label with the panel. The caller receives the label alone, since
    // its text is what changes with the selection; the panel belongs to APai.
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(12, 0, 12, 0);
    auto *rotulo = Nomeado(new QLabel(painel), ANomeRotulo);
    QFont fonte = FontePadrao();
    fonte.setPointSize(12);
    fonte.setWeight(QFont::DemiBold);
    rotulo->setFont(fonte);
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, CorPaleta(11));
    rotulo->setPalette(paleta);
    layout->addWidget(rotulo);
    return rotulo;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order listed here.
// FContexto moves AContexto away, so it has to be declared after the API members that copy the
// pointer, or they would receive an empty one.
TProdutoForm::TProdutoForm(QWidget *AOwner, THTTP *AHTTP,
                           std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro(AOwner)
    , FAPI(AHTTP, AContexto)
    , FCategorias(AHTTP, AContexto)
    , FMarcas(AHTTP, AContexto)
    , FUnidades(AHTTP, AContexto)
    , FTabelas(AHTTP, AContexto)
    , FHTTP(AHTTP)
    , FContexto(std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.TituloSingular = QStringLiteral("Produto");
    textos.NovoRegistro = QStringLiteral("Novo produto");
    textos.SelecioneRegistro = QStringLiteral("Selecione um produto.");
    textos.Excluido = QStringLiteral("Produto excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O produto não está em edição.");
    textos.Carregados = QStringLiteral("%d produto(s) nesta página.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum produto encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(880);
    using C = TColunaCadastro<TProdutoItemListagem>;
    // Built apart from the list below because its alignment is set after construction.
    C unidade{{QStringLiteral("Unidade"), 80, TTipoColunaCadastro::Texto},
              [](const TProdutoItemListagem &AItem) { return AItem.SiglaUnidadeBase; },
              {}};
    unidade.Grade.Alinhamento = Qt::AlignHCenter;
    DefinirColunas({C::Codigo(QStringLiteral("Código"), 80),
                    C::TextoDe(QStringLiteral("Descrição"), 320, &TProdutoItemListagem::Descricao),
                    C::TextoDe(QStringLiteral("Aplicação"), 260, &TProdutoItemListagem::DescricaoAplicacao),
                    C::TextoDe(QStringLiteral("Marca"), 160, &TProdutoItemListagem::DescricaoMarca),
                    C::TextoDe(QStringLiteral("Categoria"), 190, &TProdutoItemListagem::DescricaoCategoria),
                    unidade, C::SeloDe(QStringLiteral("Ativo"), 80, &TProdutoItemListagem::Ativo)},
                   1);
}

TProdutoForm::~TProdutoForm() = default;

TDescritorPagina TProdutoForm::Descritor()
{
    return {QStringLiteral("produtos"), QStringLiteral("Produtos"), QStringLiteral("PRODUTO")};
}

const QList<TProdutoApresentacao> &TProdutoForm::Apresentacoes() const
{
    // Gives the working list itself, not a copy, so it changes with the edits. It can hold
    // presentations marked as deleted.
    return FGradeApresentacoes->Lista().Itens();
}

// Builds the filters and the sections from top to bottom with fixed positions. Most pointers kept
// here are used again by CriarGrades, AoCriar and the methods that move data in and out of the
// editors.
void TProdutoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(QStringLiteral("Código ou descrição"),
                                                           QStringLiteral("Pressione F5 para pesquisar."));
    // The base's choices are replaced by three of this page's own. Their order is tied to the
    // table in ListarRegistros: index 0 asks for everything, 1 for active and 2 for inactive
    // products.
    filtros.cmbSituacao->clear();
    filtros.cmbSituacao->addItems(
        {QStringLiteral("Todas"), QStringLiteral("Ativos"), QStringLiteral("Inativos")});
    filtros.cmbSituacao->setCurrentIndex(0);
    TPainelSuperficie *painelFiltros = PainelFiltros();
    // Makes room for a second row of filters. AoFicarPronto gives the strip around this panel the
    // same height of 220.
    painelFiltros->resize(848, 220);
    auto *lblCategoriaFiltro =
        Nomeado(new QLabel(QStringLiteral("Categoria"), painelFiltros), "lblCategoriaFiltro");
    lblCategoriaFiltro->setGeometry(24, 92, 380, 20);
    cmbCategoriaFiltro = Nomeado(new TCampoLista(painelFiltros), "cmbCategoriaFiltro");
    cmbCategoriaFiltro->setGeometry(24, 117, 388, 40);
    auto *lblMarcaFiltro = Nomeado(new QLabel(QStringLiteral("Marca"), painelFiltros), "lblMarcaFiltro");
    lblMarcaFiltro->setGeometry(436, 92, 380, 20);
    cmbMarcaFiltro = Nomeado(new TCampoLista(painelFiltros), "cmbMarcaFiltro");
    cmbMarcaFiltro->setGeometry(436, 117, 388, 40);
    // A line of the carried font, above the foot of the query strip (its panel is 188 pixels high inside the
    // strip's margins): lower, the strip cut its descenders.
    filtros.lblStatusConsulta->setGeometry(24, 164, 800, 22);

    // General data.
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados gerais"), 216);
    TPainelSuperficie *dados = FSecaoDados.Conteudo;
    // For labels whose text stays fixed: they are found by object name, owned by their parent, and
    // not kept in a member.
    const auto rotulo = [](QWidget *APai, const char *ANome, const QString &ATexto, int AX, int AY,
                           int ALargura) {
        Nomeado(new QLabel(ATexto, APai), ANome)->setGeometry(AX, AY, ALargura, 20);
    };
    // The fields follow two columns inside a width of 800 that starts at 24: the left one covers
    // 24 to 412, then a gap of 24, and the right one 436 to 824. A full-width field also ends at
    // 824.
    rotulo(dados, "lblDescricao", QStringLiteral("Descrição"), 24, 8, 400);
    edtDescricao = Nomeado(new TCampoTexto(dados), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 800, 36);
    rotulo(dados, "lblDescricaoReduzida", QStringLiteral("Descrição reduzida"), 24, 76, 380);
    edtDescricaoReduzida = Nomeado(new TCampoTexto(dados), "edtDescricaoReduzida");
    edtDescricaoReduzida->setGeometry(24, 100, 388, 36);
    rotulo(dados, "lblAplicacao", QStringLiteral("Aplicação"), 436, 76, 380);
    edtAplicacao = Nomeado(new TCampoTexto(dados), "edtAplicacao");
    edtAplicacao->setGeometry(436, 100, 388, 36);
    rotulo(dados, "lblCategoria", QStringLiteral("Categoria"), 24, 144, 380);
    cbxCategoria = Nomeado(new TCampoLista(dados), "cbxCategoria");
    cbxCategoria->setGeometry(24, 168, 388, 36);
    rotulo(dados, "lblMarca", QStringLiteral("Marca"), 436, 144, 380);
    cbxMarca = Nomeado(new TCampoLista(dados), "cbxMarca");
    cbxMarca->setGeometry(436, 168, 388, 36);

    // Presentations.
    FSecaoItensApresentacoes =
        CriarSecaoEdicao(QStringLiteral("SecaoApresentacoes"), QStringLiteral("Apresentações"), 248);
    QWidget *apresentacoes = FSecaoItensApresentacoes.Conteudo;
    // The three buttons are only created here. CriarGrades hands them to the grid object, which
    // connects them to the list and decides when they are enabled.
    const TBotoesListaFilhos botoesApresentacao = CriarBotoesListaFilhos(
        apresentacoes, QStringLiteral("Apresentacao"), QStringLiteral("Adicionar apresentação"),
        QStringLiteral("Alterar apresentação selecionada"),
        QStringLiteral("Excluir apresentação selecionada"), 24, 8);
    btnAdicionarApresentacao = botoesApresentacao.Adicionar;
    btnAlterarApresentacao = botoesApresentacao.Alterar;
    btnExcluirApresentacao = botoesApresentacao.Excluir;
    // The grid ends at 56 + 180 = 236, inside the section height of 248 given above. A taller grid
    // needs a taller section.
    grdApresentacoes = CriarGradeItens(apresentacoes, "grdApresentacoes", 56, 180);

    // Prices of the selected presentation, with its cost.
    FSecaoItensPrecos =
        CriarSecaoEdicao(QStringLiteral("SecaoPrecos"), QStringLiteral("Preços da apresentação"), 316);
    QWidget *precos = FSecaoItensPrecos.Conteudo;
    lblContextoPreco = CriarContexto(precos, "pnlContextoPreco", "lblContextoPreco");
    rotulo(precos, "lblCustoApresentacao", QStringLiteral("Custo da apresentação"), 24, 48, 200);
    edtCustoApresentacao = Nomeado(new TCampoTexto(precos), "edtCustoApresentacao");
    edtCustoApresentacao->setGeometry(24, 72, 200, 36);
    edtCustoApresentacao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Left empty because AtualizarEditorCusto writes the text for the presentation on show.
    lblCustoReferencia = CriarTextoAjuda(precos, "lblCustoReferencia", QString());
    lblCustoReferencia->setGeometry(240, 80, 584, 20);
    const TBotoesListaFilhos botoesPreco = CriarBotoesListaFilhos(
        precos, QStringLiteral("Preco"), QStringLiteral("Adicionar preço"),
        QStringLiteral("Alterar preço selecionado"), QStringLiteral("Excluir preço selecionado"), 24, 120);
    btnAdicionarPreco = botoesPreco.Adicionar;
    btnAlterarPreco = botoesPreco.Alterar;
    btnExcluirPreco = botoesPreco.Excluir;
    // Ends at 168 + 140 = 308, within the 316 of this section. It starts lower than the other
    // grids because the cost field stands between the context line and the buttons.
    grdPrecos = CriarGradeItens(precos, "grdPrecos", 168, 140);

    // Codes of the selected presentation.
    FSecaoItensCodigos =
        CriarSecaoEdicao(QStringLiteral("SecaoCodigos"), QStringLiteral("Códigos da apresentação"), 248);
    QWidget *codigos = FSecaoItensCodigos.Conteudo;
    lblContextoCodigo = CriarContexto(codigos, "pnlContextoCodigo", "lblContextoCodigo");
    const TBotoesListaFilhos botoesCodigo = CriarBotoesListaFilhos(
        codigos, QStringLiteral("Codigo"), QStringLiteral("Adicionar código"),
        QStringLiteral("Alterar código selecionado"), QStringLiteral("Excluir código selecionado"), 24, 48);
    btnAdicionarCodigo = botoesCodigo.Adicionar;
    btnAlterarCodigo = botoesCodigo.Alterar;
    btnExcluirCodigo = botoesCodigo.Excluir;
    grdCodigos = CriarGradeItens(codigos, "grdCodigos", 96, 140);

    // Use in this company.
    FSecaoEmpresa = CriarSecaoEdicao(QStringLiteral("SecaoEmpresa"), QStringLiteral("Uso nesta empresa"), 88);
    // Gives each box a width of 190 on columns that are 200 apart, so neighbours do not overlap.
    const auto marcacao = [this](const char *ANome, const QString &ATexto, int AX, int AY) {
        auto *caixa = Nomeado(new TCampoMarcacao(ATexto, FSecaoEmpresa.Conteudo), ANome);
        caixa->setGeometry(AX, AY, 190, 24);
        return caixa;
    };
    chkAtivo = marcacao("chkAtivo", QStringLiteral("Ativo"), 24, 12);
    chkPermiteCompra = marcacao("chkPermiteCompra", QStringLiteral("Permite compra"), 224, 12);
    chkPermiteVenda = marcacao("chkPermiteVenda", QStringLiteral("Permite venda"), 424, 12);
    chkControlaEstoque = marcacao("chkControlaEstoque", QStringLiteral("Controla estoque"), 624, 12);
    chkControlaLote = marcacao("chkControlaLote", QStringLiteral("Controla lote"), 24, 48);
    chkControlaValidade = marcacao("chkControlaValidade", QStringLiteral("Controla validade"), 224, 48);
    chkControlaNumeroSerie =
        marcacao("chkControlaNumeroSerie", QStringLiteral("Controla número de série"), 424, 48);
    // The caption needs more than the usual 190. Widening is possible because this is the last box
    // of its row.
    chkControlaNumeroSerie->setGeometry(424, 48, 260, 24);

    // Variations.
    FSecaoVariacoes = CriarSecaoEdicao(QStringLiteral("SecaoVariacoes"), QStringLiteral("Variações"), 96);
    // Its toggled signal is connected in AoCriar, so creating it here changes nothing in the
    // variation model.
    chkTrabalharVariacoes =
        Nomeado(new TCampoMarcacao(QStringLiteral("Trabalhar com variações"), FSecaoVariacoes.Conteudo),
                "chkTrabalharVariacoes");
    chkTrabalharVariacoes->setGeometry(24, 12, 300, 24);
    lblResumoVariacoes = CriarTextoAjuda(FSecaoVariacoes.Conteudo, "lblResumoVariacoes", QString());
    lblResumoVariacoes->setGeometry(24, 48, 540, 36);
    // Its enabled state depends on the box above and is set in both AplicarSomenteLeitura and
    // AtualizarResumoVariacoes; the two conditions have to stay the same.
    btnConfigurarVariacoes = Nomeado(new TBotao(FSecaoVariacoes.Conteudo), "btnConfigurarVariacoes");
    btnConfigurarVariacoes->setText(QStringLiteral("Configurar variações"));
    btnConfigurarVariacoes->DefinirEstiloVisual(bsApoio);
    btnConfigurarVariacoes->setGeometry(584, 36, 240, 40);

    // Observation.
    FSecaoItensObservacao =
        CriarSecaoEdicao(QStringLiteral("SecaoObservacao"), QStringLiteral("Observação"), 144);
    mmoObservacao = Nomeado(new TCampoTextoLongo(FSecaoItensObservacao.Conteudo), "mmoObservacao");
    mmoObservacao->setGeometry(24, 8, 800, 124);
    mmoObservacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Comes after the sections because the grid objects take the tables and buttons created above.
    CriarGrades();
    DefinirCampoInicial(edtDescricao);
}

// Describes each of the three lists in a definition (columns, texts, rules, dialog) and moves it
// into a grid object. The lambdas capture this and read members such as FGradePrecos when they
// run, not when they are built, which is why they may name a grid that is created further down.
// The presentation list comes first and drives the other two through ApresentacaoSelecionada.
void TProdutoForm::CriarGrades()
{
    // Shared by the three grids, so they become editable and read-only together with the record.
    const auto editavel = [this] { return EditandoRegistro(); };

    // Presentations: the page's own list.
    {
        using C = TColunaCadastro<TProdutoApresentacao>;
        TDefinicaoGradeFilhos<TProdutoApresentacao> definicao;
        definicao.Colunas = {
            C::TextoDe(QStringLiteral("Descrição"), 260, &TProdutoApresentacao::Descricao),
            C::TextoDe(QStringLiteral("Unidade"), 90, &TProdutoApresentacao::SiglaUnidadeMedida).ComoValor(),
            {ColunaGradeValor(QStringLiteral("Conteúdo"), 220),
             [this](const TProdutoApresentacao &AApresentacao) {
                 // The main presentation shows its quantity alone. Another one also names what the
                 // quantity counts: 12 of a main presentation called "Lata" reads as the number
                 // followed by "× Lata". Without a live main presentation the name is left out.
                 QString texto = TextoDecimal(AApresentacao.QuantidadeUnidadeBase);
                 const QString base = DescricaoBase();
                 if (!AApresentacao.ApresentacaoBase && !base.isEmpty())
                     texto += QStringLiteral(" × ") + base;
                 return texto;
             },
             {}},
            C::SeloDe(QStringLiteral("Principal"), 90, &TProdutoApresentacao::ApresentacaoBase),
            {ColunaGradeValor(QStringLiteral("SKU"), 190),
             [](const TProdutoApresentacao &AApresentacao) {
                 // The internal code does not exist until the product is saved, so a blank one is
                 // explained in place of an empty cell.
                 return TextoVazioOuBranco(AApresentacao.CodigoInterno) ? QStringLiteral("Gerado ao salvar")
                                                                        : AApresentacao.CodigoInterno;
             },
             {}},
            C::SeloDe(QStringLiteral("Ativa"), 80, &TProdutoApresentacao::Ativo)};
        // Column numbers here and below are positions in the list above, where 0 is the
        // description, 1 the unit and 4 the SKU. Adding or moving a column means changing them
        // too.
        definicao.ColunaPrincipal = 0;
        definicao.Colunas[1].Grade.Alinhamento = Qt::AlignHCenter;
        definicao.VisualCelula = [](int AColuna, const TProdutoApresentacao &, TGradeCelulaVisual &AVisual) {
            if (AColuna == 0)
                AVisual.CorTexto = CorPaleta(11);
            if (AColuna == 4) {
                AVisual.CorTexto = CorPaleta(5);
                AVisual.TamanhoFonte = 12;
            }
        };
        // The order of these texts is fixed by the structure. The two empty ones are about a
        // missing parent selection, which this list does not have; textosDetalhe fills them for
        // prices and codes.
        definicao.Textos = {QStringLiteral("Nenhuma apresentação"),
                            QStringLiteral("1 apresentação"),
                            QStringLiteral("%d apresentações"),
                            QString(),
                            QString(),
                            QStringLiteral("Selecione uma apresentação."),
                            QStringLiteral("Deseja remover a apresentação selecionada da lista?")};
        definicao.Recusa = TRecusaListaFilhos::EstadoInvalido;
        definicao.Editavel = editavel;
        // The first presentation of an empty grid becomes the main one and later ones do not. The
        // quantity starts at 1, so a main presentation counts as one of itself.
        definicao.NovoItem = [this] {
            TProdutoApresentacao apresentacao;
            apresentacao.QuantidadeUnidadeBase = TNumeroDecimal::DeInteiro(1);
            apresentacao.Ativo = true;
            apresentacao.Estado = earNova;
            apresentacao.ApresentacaoBase = FGradeApresentacoes->Lista().QuantidadeLinhas() == 0;
            return apresentacao;
        };
        // The units are read again before the dialog opens, so that it offers the current ones
        // together with those the presentations already use.
        definicao.Editar = [this](TProdutoApresentacao &AApresentacao, bool ANova) {
            CarregarUnidadesOferecidas();
            return TProdutoApresentacaoForm::Execute(this, AApresentacao, ANova, FUnidadesDisponiveis,
                                                     DescricaoBase());
        };
        // The main presentation is what the other quantities and the reference cost are stated in,
        // so taking it out would leave them without a base.
        definicao.ConferirRemocao = [](const TProdutoApresentacao &AApresentacao) {
            if (AApresentacao.ApresentacaoBase)
                throw EInvalidOpException(QStringLiteral("A apresentação principal não pode ser removida."));
        };
        // This link makes the other two grids and the cost field follow the selected presentation.
        definicao.AoSelecionar = [this](int AIndice) { ApresentacaoSelecionada(AIndice); };
        // The states go in by meaning: unchanged, new, changed, deleted. Each list has its own
        // enumeration, and this order lets the same grid code serve the three.
        FGradeApresentacoes = std::make_unique<TGradeFilhos<TProdutoApresentacao>>(
            grdApresentacoes, btnAdicionarApresentacao, btnAlterarApresentacao, btnExcluirApresentacao,
            TEstadosFilho<TProdutoApresentacao>::PorMembro(&TProdutoApresentacao::Estado, earSemAlteracao,
                                                           earNova, earAlterada, earExcluida),
            std::move(definicao));
    }

    // The texts of the two sections that show the selected presentation's items.
    const auto textosDetalhe = [](const QString &ANenhum, const QString &AUm, const QString &AVarios,
                                  const QString &ASemSelecao, const QString &APergunta) {
        // Adds the two texts shown when no presentation is selected, which prices and codes have
        // in common, in the order the structure expects.
        return TTextosListaFilhos{ANenhum,
                                  AUm,
                                  AVarios,
                                  QStringLiteral("Selecione uma apresentação"),
                                  QStringLiteral("Selecione uma apresentação."),
                                  ASemSelecao,
                                  APergunta};
    };

    // Prices of the selected presentation.
    {
        using C = TColunaCadastro<TProdutoPreco>;
        // The rows come from the selected presentation through the source set at the end of this
        // block, so one grid object serves whichever presentation is on show.
        TDefinicaoGradeFilhos<TProdutoPreco> definicao;
        definicao.Colunas = {C::TextoDe(QStringLiteral("Tabela"), 480, &TProdutoPreco::DescricaoTabelaPreco),
                             {{QStringLiteral("Preço de venda"), 220, TTipoColunaCadastro::Texto},
                              [](const TProdutoPreco &APreco) {
                                  return QStringLiteral("R$ ") + TextoDecimal(APreco.PrecoVenda);
                              },
                              {}},
                             {{QStringLiteral("Desconto máximo"), 260, TTipoColunaCadastro::Texto},
                              [](const TProdutoPreco &APreco) {
                                  // A missing discount limit is different from a limit of zero:
                                  // the first is shown as the company's default, the second as a
                                  // percentage.
                                  return APreco.DescontoMaximo.TemValor()
                                             ? TextoDecimal(APreco.DescontoMaximo.Valor()) +
                                                   QStringLiteral("%")
                                             : QStringLiteral("Padrão da empresa");
                              },
                              {}}};
        definicao.ColunaPrincipal = 0;
        definicao.Colunas[1].Grade.Alinhamento = Qt::AlignRight;
        definicao.Colunas[2].Grade.Alinhamento = Qt::AlignRight;
        // Emphasises column 1, the selling price. The index has to follow the column if the order
        // changes.
        definicao.VisualCelula = [](int AColuna, const TProdutoPreco &, TGradeCelulaVisual &AVisual) {
            if (AColuna == 1) {
                AVisual.Semibold = true;
                AVisual.CorTexto = CorPaleta(13);
            }
        };
        definicao.Textos = textosDetalhe(QStringLiteral("Nenhum preço informado"), QStringLiteral("1 preço"),
                                         QStringLiteral("%d preços"), QStringLiteral("Selecione um preço."),
                                         QStringLiteral("Deseja remover o preço selecionado da lista?"));
        definicao.SelecionarPrimeiraLinha = true;
        definicao.Editavel = editavel;
        // A price may sit in a table deactivated since it was set: what is left to price are the active
        // tables without a price, not the active tables less the prices shown.
        const auto tabelaLivre = [this](const TTabelaPreco &ATabela) {
            // Index -1 leaves no price out of the comparison: a table counts as taken when a price
            // in the list uses it.
            return !FGradePrecos->Lista().ExisteOutro(
                [&ATabela](const TProdutoPreco &APreco) { return APreco.IdTabelaPreco == ATabela.Id; }, -1);
        };
        // With tables 1 and 2 active and prices in table 1 and in the deactivated table 3, two
        // prices stand against two active tables, yet table 2 is still free and adding must stay
        // possible. Comparing counts would refuse it.
        definicao.PodeAdicionar = [this, tabelaLivre] {
            return std::any_of(FTabelasPrecoAtivas.cbegin(), FTabelasPrecoAtivas.cend(), tabelaLivre);
        };
        definicao.NovoItem = [this, tabelaLivre] {
            // Tells apart a company without active tables from a presentation that is priced in
            // all of them, since the two need different action from the person.
            if (FTabelasPrecoAtivas.isEmpty())
                throw EInvalidOperation(
                    QStringLiteral("Não existe tabela de preço ativa para esta empresa."));
            // The default table first when this presentation has no price in it yet, else the first free one.
            const TTabelaPreco *escolhida = nullptr;
            // The pointer refers to an element of FTabelasPrecoAtivas. Going through std::as_const
            // keeps the shared list from detaching, which would copy it just to be read.
            for (const TTabelaPreco &tabela : std::as_const(FTabelasPrecoAtivas))
                if (tabela.TabelaPadrao && tabelaLivre(tabela)) {
                    escolhida = &tabela;
                    break;
                }
            // Works only when the default table was not chosen above. With tables 1 (default,
            // already priced), 2 and 3, it stops choosing at 2, because escolhida is then set.
            for (const TTabelaPreco &tabela : std::as_const(FTabelasPrecoAtivas))
                if (!escolhida && tabelaLivre(tabela))
                    escolhida = &tabela;
            // PodeAdicionar applies the same test, but the case is refused here as well, so that
            // escolhida is not null below.
            if (!escolhida)
                throw EInvalidOperation(
                    QStringLiteral("A apresentação já possui preço em todas as tabelas ativas."));
            TProdutoPreco preco;
            preco.Estado = eprNovo;
            preco.TipoFormacao = TipoFormacaoManual;
            // The description and the default mark are copied along with the id because the price
            // grid shows the description from the price itself, without looking up the table.
            preco.IdTabelaPreco = escolhida->Id;
            preco.DescricaoTabelaPreco = escolhida->Descricao;
            preco.TabelaPadrao = escolhida->TabelaPadrao;
            return preco;
        };
        // Needs a selected presentation, as its quantity and description are read. The dialog
        // receives the cost of this presentation, converted from the reference cost, so cost and
        // price refer to the same quantity.
        definicao.Editar = [this](TProdutoPreco &APreco, bool ANovo) {
            const TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
            return TProdutoPrecoForm::Execute(
                this, APreco, ANovo, FTabelasPrecoAtivas,
                CustoDaApresentacao(FCusto.CustoReferenciaBase, apresentacao->QuantidadeUnidadeBase),
                apresentacao->Descricao);
        };
        // AIndice is the price's own place in the list and is left out of the search, so an edited
        // price may keep its table. Another price in the same table is refused.
        definicao.ConferirGravacao = [this](const TProdutoPreco &APreco, int AIndice) {
            if (FGradePrecos->Lista().ExisteOutro(
                    [&APreco](const TProdutoPreco &AOutro) {
                        return AOutro.IdTabelaPreco == APreco.IdTabelaPreco;
                    },
                    AIndice))
                throw EInvalidOperation(QStringLiteral("A apresentação já possui preço nessa tabela."));
        };
        // The row number is not needed: the selection is just the moment to bring the context
        // lines and section summaries up to date.
        definicao.AoSelecionar = [this](int) { AtualizarContextos(); };
        FGradePrecos = std::make_unique<TGradeFilhos<TProdutoPreco>>(
            grdPrecos, btnAdicionarPreco, btnAlterarPreco, btnExcluirPreco,
            TEstadosFilho<TProdutoPreco>::PorMembro(&TProdutoPreco::Estado, eprSemAlteracao, eprNovo,
                                                    eprAlterado, eprExcluido),
            std::move(definicao));
        // The grid works directly on the price list inside the selected presentation, so edits are
        // already in place when the product is saved. A null result means that no presentation is
        // selected and there is no list to edit. The source is a function because the selected
        // presentation changes.
        FGradePrecos->Lista().DefinirFonte([this]() -> QList<TProdutoPreco> * {
            TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
            return apresentacao ? &apresentacao->Precos : nullptr;
        });
    }

    // Codes of the selected presentation; the internal code is the system's and stays as it is.
    {
        using C = TColunaCadastro<TProdutoCodigo>;
        TDefinicaoGradeFilhos<TProdutoCodigo> definicao;
        definicao.Colunas = {
            {{QStringLiteral("Tipo"), 150, TTipoColunaCadastro::Texto},
             [](const TProdutoCodigo &ACodigo) { return TextoTipoCodigo(ACodigo.TipoCodigo); },
             {}},
            {{QStringLiteral("Código"), 590, TTipoColunaCadastro::Codigo},
             [](const TProdutoCodigo &ACodigo) { return ACodigo.Codigo; },
             {}},
            C::SeloDe(QStringLiteral("Principal"), 100, &TProdutoCodigo::Principal),
            C::SeloDe(QStringLiteral("Ativo"), 90, &TProdutoCodigo::Ativo)};
        // Column 1 holds the code itself; column 0 is just its type.
        definicao.ColunaPrincipal = 1;
        definicao.Textos = textosDetalhe(QStringLiteral("SKU gerado ao salvar"), QStringLiteral("1 código"),
                                         QStringLiteral("%d códigos"), QStringLiteral("Selecione um código."),
                                         QStringLiteral("Deseja remover o código selecionado da lista?"));
        definicao.SelecionarPrimeiraLinha = true;
        definicao.Editavel = editavel;
        // Starts as a GTIN, one of the two types the dialog can show, and is not the main code.
        definicao.NovoItem = [] {
            TProdutoCodigo codigo;
            codigo.TipoCodigo = TipoCodigoGTIN;
            codigo.Ativo = true;
            codigo.Estado = ecrNovo;
            return codigo;
        };
        // Passes the description of the selected presentation, which has to exist here, for the
        // dialog's subtitle.
        definicao.Editar = [this](TProdutoCodigo &ACodigo, bool ANovo) {
            return TProdutoCodigoForm::Execute(this, ACodigo, ANovo, ApresentacaoDetalhe()->Descricao);
        };
        definicao.ConferirGravacao = [this](const TProdutoCodigo &ACodigo, int AIndice) {
            // Compares with the other codes of this presentation only, leaving out the entry being
            // edited. Repeats in another presentation are not looked for here.
            if (FGradeCodigos->Lista().ExisteOutro(
                    [&ACodigo](const TProdutoCodigo &AOutro) {
                        return CodigosProdutoIguais(AOutro.Codigo, ACodigo.Codigo);
                    },
                    AIndice))
                throw EInvalidOperation(QStringLiteral("Esse código já está na lista da apresentação."));
        };
        // The dialog offers only the types a person gives: a code of another type opened in it would come
        // back as a GTIN. A scale's code is removed, never changed, here.
        definicao.ConferirAlteracao = [](const TProdutoCodigo &ACodigo) {
            // Tested before the general case so that the internal code gets its own explanation.
            if (ACodigo.TipoCodigo == TipoCodigoInterno)
                throw EInvalidOperation(QStringLiteral("O SKU interno é gerado e protegido pelo Quelvora."));
            if (!TipoCodigoDigitavel(ACodigo.TipoCodigo))
                throw EInvalidOperation(
                    Formatar(QStringLiteral("Códigos do tipo \"%s\" não podem ser alterados."),
                             TextoTipoCodigo(ACodigo.TipoCodigo)));
        };
        // Less strict than the rule for changes: a code whose type cannot be typed may still be
        // removed, as long as it is not the internal one.
        definicao.ConferirRemocao = [](const TProdutoCodigo &ACodigo) {
            if (ACodigo.TipoCodigo == TipoCodigoInterno)
                throw EInvalidOperation(QStringLiteral("O SKU interno não pode ser removido."));
        };
        // This and PodeRemoverItem answer for the selected item without an exception, while
        // ConferirAlteracao and ConferirRemocao refuse with a message. Each pair has to follow the
        // same rule, or a button would offer what the check then refuses.
        definicao.PodeAlterarItem = [](const TProdutoCodigo &ACodigo) {
            return TipoCodigoDigitavel(ACodigo.TipoCodigo);
        };
        definicao.PodeRemoverItem = [](const TProdutoCodigo &ACodigo) {
            return ACodigo.TipoCodigo != TipoCodigoInterno;
        };
        FGradeCodigos = std::make_unique<TGradeFilhos<TProdutoCodigo>>(
            grdCodigos, btnAdicionarCodigo, btnAlterarCodigo, btnExcluirCodigo,
            TEstadosFilho<TProdutoCodigo>::PorMembro(&TProdutoCodigo::Estado, ecrSemAlteracao, ecrNovo,
                                                     ecrAlterado, ecrExcluido),
            std::move(definicao));
        // Same arrangement as for prices: the grid edits the code list inside the selected
        // presentation, and null stands for no selection.
        FGradeCodigos->Lista().DefinirFonte([this]() -> QList<TProdutoCodigo> * {
            TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
            return apresentacao ? &apresentacao->Codigos : nullptr;
        });
    }
}

// Finishes the page once its controls exist: collapsible sections first, then the signals, then
// the first load of filters and price tables, and last the cleared editors. The sections come
// before the signals because the handler of the observation text uses FSecaoObservacao without
// testing it.
void TProdutoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    FSecaoApresentacoes =
        TornarSecaoRecolhivel(FSecaoItensApresentacoes, FResumoApresentacoes, nullptr, false);
    FSecaoPrecos = TornarSecaoRecolhivel(FSecaoItensPrecos, FResumoPrecos, nullptr, false);
    FSecaoCodigos = TornarSecaoRecolhivel(FSecaoItensCodigos, FResumoCodigos, nullptr, true);
    FSecaoObservacao = TornarSecaoRecolhivel(FSecaoItensObservacao, FResumoObservacao, nullptr, true);

    // Leaving the cost field applies what was typed.
    AoDeixarCampo(edtCustoApresentacao, [this] {
        // Applying comes before redrawing, because the redraw discards typed text that has not
        // been applied. When the cost is refused, the exception skips the redraw: the person gets
        // the warning and the typed text stays to be corrected.
        try {
            AplicarCustoPendente();
            AtualizarEditorCusto();
        } catch (const Exception &e) {
            MostrarAviso(this, e.Message());
        }
    });
    // textEdited comes from typing and not from setText, so a cost written by AtualizarEditorCusto
    // does not count as pending.
    connect(edtCustoApresentacao, &QLineEdit::textEdited, this, [this] {
        if (!FCustoEditorAtualizando)
            FCustoEditorModificado = true;
    });
    // Keeps the section's summary telling whether there is an observation even while the section
    // is closed.
    connect(mmoObservacao, &QPlainTextEdit::textChanged, this, [this] {
        FSecaoObservacao->AtualizarResumo(mmoObservacao->EmBranco() ? QStringLiteral("Não informada")
                                                                    : QStringLiteral("Informada"));
    });
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { DescricaoAlterada(); });
    connect(chkTrabalharVariacoes, &QCheckBox::toggled, this, [this] { TrabalharVariacoesAlterado(); });
    connect(btnConfigurarVariacoes, &QPushButton::clicked, this, [this] { ConfigurarVariacoes(); });

    FTamanhoPagina = 50;
    // Reads the lists from the API, so the filters offer the categories and brands that are active
    // when the page is created.
    PreencherFiltros();
    CarregarTabelasPrecoAtivas();
    LimparEditores();
    // Gives the summary its first text directly instead of relying on a change signal from a field
    // that was already empty.
    FSecaoObservacao->AtualizarResumo(QStringLiteral("Não informada"));
}

void TProdutoForm::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    // Two rows of filters: the query look's strip grows to hold the category and brand lists, with
    // Pesquisar level with them.
    pnlTopoConsulta->setFixedHeight(220);
    // Moves only vertically; the horizontal place given by the base is kept. At 125 the button is
    // level with the lists of the second row, which start at 117 in their panel.
    btnPesquisar->move(btnPesquisar->x(), 125);
    FGradeApresentacoes->AplicarVisual();
    FGradePrecos->AplicarVisual();
    FGradeCodigos->AplicarVisual();
    AplicarVisualBotao(btnConfigurarVariacoes, false, false);
}

void TProdutoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
}

void TProdutoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    // A stored product of a variation grid keeps what the grid shares; only its description, company
    // settings and items change here.
    const bool travado = !ASomenteLeitura && EstadoCrud() == ecEditando && RegistroAtual() &&
                         RegistroAtual()->Modelo.TrabalhaVariacoes;
    // Stays editable even for a product of a grid, unlike the reduced description, the
    // application, the observation, the category and the brand, which follow travado.
    edtDescricao->setReadOnly(ASomenteLeitura);
    for (TCampoTexto *campo : {edtDescricaoReduzida, edtAplicacao})
        campo->setReadOnly(ASomenteLeitura || travado);
    mmoObservacao->setReadOnly(ASomenteLeitura || travado);
    cbxCategoria->setEnabled(!ASomenteLeitura && !travado);
    cbxMarca->setEnabled(!ASomenteLeitura && !travado);
    for (TCampoMarcacao *caixa : {chkAtivo, chkPermiteCompra, chkPermiteVenda, chkControlaEstoque,
                                  chkControlaLote, chkControlaValidade, chkControlaNumeroSerie})
        caixa->setEnabled(!ASomenteLeitura);
    // Whether a product works with variations is decided while it is being created; for a stored
    // one the box just shows the answer.
    chkTrabalharVariacoes->setEnabled(!ASomenteLeitura && EstadoCrud() == ecIncluindo);
    // Reads the state that the line above has just set, so the order of the two matters.
    btnConfigurarVariacoes->setEnabled(chkTrabalharVariacoes->isEnabled() &&
                                       chkTrabalharVariacoes->isChecked());
    // The grids ask EditandoRegistro again here, so their buttons change along with the editors.
    FGradeApresentacoes->AtualizarBotoes();
    FGradePrecos->AtualizarBotoes();
    FGradeCodigos->AtualizarBotoes();
    // The cost field is not in the lists above because it also depends on a presentation being
    // selected.
    AtualizarEditorCusto();
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TProdutoForm::CarregarRegistro()
{
    // Read before the record is shown, so that the price grid already knows which tables are free
    // when the presentations arrive.
    CarregarTabelasPrecoAtivas();
    TfrmCadastro::CarregarRegistro();
}

void TProdutoForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    CarregarTabelasPrecoAtivas();
    // Id 0 stands for "Sem categoria" and "Sem marca", the starting choice of a new product.
    PreencherListasEdicao(0, 0);
    AtualizarResumoVariacoes();
}

void TProdutoForm::PrepararEdicao()
{
    CarregarTabelasPrecoAtivas();
    // Fills the lists anew with the record's own ids, so that the current category and brand are
    // offered even when they are inactive. Without a record there is nothing to keep and the lists
    // stay as they are.
    if (RegistroAtual())
        PreencherListasEdicao(RegistroAtual()->IdCategoria, RegistroAtual()->IdMarca);
    TfrmCadastro::PrepararEdicao();
}

QList<TProdutoItemListagem> TProdutoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Indexed by the position in the situation filter, so the order must match the items added in
    // CriarControles. Position 2, "Inativos", sends 0; no selection (-1) falls back to -1, the
    // same as "Todas".
    static const int situacoes[] = {-1, 1, 0}; // "Todas", "Ativos", "Inativos"
    const int indice = Filtros().cmbSituacao->currentIndex();
    const TProdutoPagina pagina = FAPI.Listar(
        PaginaAtual(), TamanhoPagina(), TextoPesquisa(), LerIdSelecionadoCombo(cmbMarcaFiltro),
        LerIdSelecionadoCombo(cmbCategoriaFiltro), indice >= 0 && indice < 3 ? situacoes[indice] : -1);
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Produtos;
}

TProduto TProdutoForm::GravarRegistro(bool AInclusao)
{
    // Must come before FCusto is copied below: a save started while the focus is still in the cost
    // field would otherwise leave out what was just typed. A cost that cannot be read throws here
    // and stops the save.
    AplicarCustoPendente();
    const QList<TProdutoApresentacao> &apresentacoes = Apresentacoes();
    // The main presentation cannot be removed in the grid, but a new product starts without
    // presentations, so its presence is checked here. One marked as deleted does not count.
    if (std::none_of(apresentacoes.cbegin(), apresentacoes.cend(),
                     [](const TProdutoApresentacao &AApresentacao) {
                         return AApresentacao.ApresentacaoBase && !ApresentacaoExcluida(AApresentacao);
                     }))
        throw EInvalidOperation(QStringLiteral("Adicione a apresentação principal do produto."));

    // A new product has no current record; the default one then supplies the initial version
    // numbers.
    const TProduto atual = RegistroAtual().value_or(TProduto());
    TProdutoGravacao dados;
    dados.IdCategoria = LerIdSelecionadoCombo(cbxCategoria);
    dados.IdMarca = LerIdSelecionadoCombo(cbxMarca);
    dados.Descricao = edtDescricao->text();
    dados.DescricaoReduzida = edtDescricaoReduzida->text();
    dados.DescricaoAplicacao = edtAplicacao->text();
    dados.Observacao = mmoObservacao->Texto();
    // Sends back the version that was read, along with the separate one of the company settings
    // further down, so that the API can tell which state the edit started from.
    dados.Versao = atual.Versao;
    dados.Empresa.Ativo = chkAtivo->isChecked();
    dados.Empresa.PermiteCompra = chkPermiteCompra->isChecked();
    dados.Empresa.PermiteVenda = chkPermiteVenda->isChecked();
    dados.Empresa.ControlaEstoque = chkControlaEstoque->isChecked();
    dados.Empresa.Rastreabilidade.ControlaLote = chkControlaLote->isChecked();
    dados.Empresa.Rastreabilidade.ControlaValidade = chkControlaValidade->isChecked();
    dados.Empresa.Rastreabilidade.ControlaNumeroSerie = chkControlaNumeroSerie->isChecked();
    dados.Empresa.Versao = atual.Empresa.Versao;
    dados.Custo = FCusto;
    // Goes out as the whole list, with the states on presentations, prices and codes telling what
    // changed.
    dados.Apresentacoes = apresentacoes;
    // The grid model is copied first, then its two switches are set from the page, because
    // FModeloGravacao does not follow the box in both directions. Configurar is true only when
    // creating, so saving an existing product does not ask for its grid to be built again.
    dados.Modelo = FModeloGravacao;
    dados.Modelo.Configurar = AInclusao && chkTrabalharVariacoes->isChecked();
    dados.Modelo.TrabalhaVariacoes = chkTrabalharVariacoes->isChecked();

    if (AInclusao && chkTrabalharVariacoes->isChecked()) {
        // Ticking the box is not enough: without at least one combination there would be no
        // product to create.
        if (FModeloGravacao.Combinacoes.isEmpty())
            throw EInvalidOperation(QStringLiteral("Configure e selecione os produtos da grade."));
        // The same presentations serve all the products of the new grid, while a GTIN or
        // alternative code identifies one product. Codes of other types than the internal one
        // therefore stop the save, in whichever presentation they are.
        for (const TProdutoApresentacao &apresentacao : apresentacoes)
            for (const TProdutoCodigo &codigo : apresentacao.Codigos)
                if (codigo.TipoCodigo != TipoCodigoInterno)
                    throw EInvalidOperation(
                        QStringLiteral("Códigos GTIN e alternativos são individuais por variação. "
                                       "Informe-os depois em cada produto criado."));
    }
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TProdutoForm::MostrarRegistro(const TProduto &AProduto)
{
    // Done first because the two lists read from the API and select by id; the rest of the method
    // just copies values into the editors.
    PreencherListasEdicao(AProduto.IdCategoria, AProduto.IdMarca);
    // Setting the description and the variations box emits the same signals as a person's edit.
    // With this flag, unticking the box does not throw away the model that is being loaded. The
    // old value returns when the method ends, by an exception too.
    const QScopedValueRollback carregando(FCarregando, true);
    // Set before the presentations, because selecting one makes AtualizarEditorCusto convert this
    // cost for display.
    FCusto = AProduto.Custo;
    edtDescricao->setText(AProduto.Descricao);
    edtDescricaoReduzida->setText(AProduto.DescricaoReduzida);
    edtAplicacao->setText(AProduto.DescricaoAplicacao);
    mmoObservacao->DefinirTexto(AProduto.Observacao);
    // Drops the old position before the list changes, so that it cannot point at a presentation of
    // the product now arriving. ApresentacaoSelecionada sets it again.
    FIndiceApresentacaoDetalhe = -1;
    FGradeApresentacoes->Lista().Carregar(AProduto.Apresentacoes);
    // Prices and codes sit inside the presentations and are reset here one by one. They start as
    // unchanged, so the states at save time reflect this edit alone.
    for (TProdutoApresentacao &apresentacao : *FGradeApresentacoes->Lista().ListaEditavel()) {
        for (TProdutoCodigo &codigo : apresentacao.Codigos)
            codigo.Estado = ecrSemAlteracao;
        for (TProdutoPreco &preco : apresentacao.Precos)
            preco.Estado = eprSemAlteracao;
    }
    // Asks for the first row, so that the prices, codes and cost of a presentation are on show at
    // once.
    FGradeApresentacoes->Atualizar(0);
    // Starts from an empty model so that nothing set for the previous product, such as its
    // Configurar switch, is carried over.
    FModeloGravacao = TProdutoModeloGravacao();
    FModeloGravacao.TrabalhaVariacoes = AProduto.Modelo.TrabalhaVariacoes;
    FModeloGravacao.Atributos = AProduto.Modelo.Atributos;
    FModeloGravacao.Combinacoes = AProduto.Modelo.Combinacoes;
    chkTrabalharVariacoes->setChecked(AProduto.Modelo.TrabalhaVariacoes);
    chkAtivo->setChecked(AProduto.Empresa.Ativo);
    chkPermiteCompra->setChecked(AProduto.Empresa.PermiteCompra);
    chkPermiteVenda->setChecked(AProduto.Empresa.PermiteVenda);
    chkControlaEstoque->setChecked(AProduto.Empresa.ControlaEstoque);
    chkControlaLote->setChecked(AProduto.Empresa.Rastreabilidade.ControlaLote);
    chkControlaValidade->setChecked(AProduto.Empresa.Rastreabilidade.ControlaValidade);
    chkControlaNumeroSerie->setChecked(AProduto.Empresa.Rastreabilidade.ControlaNumeroSerie);
    // Called directly because the box emits toggled only when its state changes; two grid products
    // in a row would otherwise keep the first one's counts.
    AtualizarResumoVariacoes();
}

void TProdutoForm::LimparEditores()
{
    // Without the flag, clearing the description and the box would run their handlers as if the
    // person had made the change.
    const QScopedValueRollback carregando(FCarregando, true);
    FModeloGravacao = TProdutoModeloGravacao();
    // Cleared before the grid is refreshed, so the cost field is not redrawn from the previous
    // product's cost.
    FCusto = TProdutoCustoReferencia();
    for (TCampoTexto *campo : {edtDescricao, edtDescricaoReduzida, edtAplicacao})
        campo->clear();
    mmoObservacao->clear();
    cbxCategoria->clear();
    cbxMarca->clear();
    // With no presentation selected the price and code sources return null, so both grids empty
    // along with the presentation list.
    FIndiceApresentacaoDetalhe = -1;
    FGradeApresentacoes->Lista().Limpar();
    FGradeApresentacoes->Atualizar();
    chkTrabalharVariacoes->setChecked(false);
    // The starting values of a new product: active, bought, sold and kept in stock, with no
    // tracking by lot, expiry or serial number.
    for (TCampoMarcacao *caixa : {chkAtivo, chkPermiteCompra, chkPermiteVenda, chkControlaEstoque})
        caixa->setChecked(true);
    for (TCampoMarcacao *caixa : {chkControlaLote, chkControlaValidade, chkControlaNumeroSerie})
        caixa->setChecked(false);
    AtualizarResumoVariacoes();
}

void TProdutoForm::PreencherFiltros()
{
    FCategoriasAtivas = FCategorias.Listar(QString(), true);
    FMarcasAtivas = FMarcas.Listar(QString(), true);
    // Id 0 is the entry for no restriction; ListarRegistros passes the selected id on as it is.
    QList<TComboSelecaoPorIdItem> categorias{{0, QStringLiteral("Todas")}};
    for (const TCategoriaProduto &categoria : std::as_const(FCategoriasAtivas))
        categorias.append({categoria.Id, TextoCategoria(categoria)});
    PreencherComboPorId(cmbCategoriaFiltro, categorias);
    QList<TComboSelecaoPorIdItem> marcas{{0, QStringLiteral("Todas")}};
    for (const TCadastroSimplesItem &marca : std::as_const(FMarcasAtivas))
        marcas.append({marca.Id, marca.Descricao});
    PreencherComboPorId(cmbMarcaFiltro, marcas);
}

void TProdutoForm::PreencherListasEdicao(int AIdCategoria, int AIdMarca)
{
    // The product holds only the ids: an inactive category or brand is fetched for its description.
    FCategoriasAtivas = FCategorias.Listar(QString(), true);
    QList<TComboSelecaoPorIdItem> categorias{{0, QStringLiteral("Sem categoria")}};
    for (const TCategoriaProduto &categoria : std::as_const(FCategoriasAtivas))
        categorias.append({categoria.Id, TextoCategoria(categoria)});
    // The function that fetches the description is given for a stored category missing from the
    // active list. The text with %d names the category by its id.
    PreencherComboComGuardado(
        cbxCategoria, categorias, AIdCategoria,
        [this, AIdCategoria] { return FCategorias.Obter(AIdCategoria).Descricao; },
        QStringLiteral("Categoria %d"));

    // Brands follow the same path as categories, but need no parent in their text, so ItensPorId
    // builds the entries directly.
    FMarcasAtivas = FMarcas.Listar(QString(), true);
    PreencherComboComGuardado(
        cbxMarca, ItensPorId(FMarcasAtivas, {{0, QStringLiteral("Sem marca")}}), AIdMarca,
        [this, AIdMarca] { return FMarcas.Obter(AIdMarca).Descricao; }, QStringLiteral("Marca %d"));
}

void TProdutoForm::CarregarTabelasPrecoAtivas()
{
    FTabelasPrecoAtivas = FTabelas.Listar(QString(), true);
    // Whether a price can be added depends on the tables just read, so the grid is refreshed with
    // them. The grid must exist by then, which is why the first call comes from AoCriar and not
    // earlier.
    FGradePrecos->Atualizar();
}

void TProdutoForm::CarregarUnidadesOferecidas()
{
    QList<TUnidadeMedida> unidades = FUnidades.Listar(QString(), true);
    // A unit deactivated while presentations still use it is offered too, so it can be kept.
    for (const TProdutoApresentacao &apresentacao : Apresentacoes()) {
        const int id = apresentacao.IdUnidadeMedida;
        // Searches the list being built, not the one first read. If two presentations use the
        // inactive unit 7, the first one fetches and appends it and the second one finds it there.
        // An id of 0 means that no unit was chosen.
        if (id > 0 && std::none_of(unidades.cbegin(), unidades.cend(),
                                   [id](const TUnidadeMedida &AUnidade) { return AUnidade.Id == id; }))
            unidades.append(FUnidades.Obter(id));
    }
    // Assigned at the end, so a failed read leaves the previous list whole.
    FUnidadesDisponiveis = unidades;
}

TProdutoApresentacao *TProdutoForm::ApresentacaoDetalhe()
{
    // The pointer returned leads into the working list. It must not be kept across an addition, a
    // removal or a reload, which can move the elements; callers ask for it again each time.
    QList<TProdutoApresentacao> *lista = FGradeApresentacoes->Lista().ListaEditavel();
    // Covers both no selection (-1) and a position beyond a list that has become shorter.
    if (FIndiceApresentacaoDetalhe < 0 || FIndiceApresentacaoDetalhe >= lista->size())
        return nullptr;
    return &(*lista)[FIndiceApresentacaoDetalhe];
}

const TProdutoApresentacao *TProdutoForm::ApresentacaoDetalhe() const
{
    // Same limits as the version above, but read through the constant list, so nothing can be
    // changed through the result.
    const QList<TProdutoApresentacao> &lista = Apresentacoes();
    if (FIndiceApresentacaoDetalhe < 0 || FIndiceApresentacaoDetalhe >= lista.size())
        return nullptr;
    return &lista.at(FIndiceApresentacaoDetalhe);
}

QString TProdutoForm::DescricaoBase() const
{
    // Returns the first live main presentation. An empty text means there is none, and the content
    // column leaves the name out in that case.
    for (const TProdutoApresentacao &apresentacao : Apresentacoes())
        if (apresentacao.ApresentacaoBase && !ApresentacaoExcluida(apresentacao))
            return apresentacao.Descricao;
    return QString();
}

void TProdutoForm::ApresentacaoSelecionada(int AIndice)
{
    // Set before the refreshes below, since both grids and the cost field find their presentation
    // through this position.
    FIndiceApresentacaoDetalhe = AIndice;
    // The collapsible sections are made in AoCriar, after the grids. A selection reported before
    // that finds no section to update.
    if (FSecaoApresentacoes)
        FSecaoApresentacoes->AtualizarResumo(FGradeApresentacoes->Resumo());
    FGradePrecos->Atualizar();
    FGradeCodigos->Atualizar();
    // Comes last because it also refreshes the section summaries, which read the two grids
    // refreshed just above.
    AtualizarEditorCusto();
}

void TProdutoForm::AtualizarContextos()
{
    // Runs on a price selection and on each redraw of the cost field, so the two context lines
    // name the same presentation.
    const TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
    QString contexto = QStringLiteral("Selecione uma apresentação");
    if (apresentacao)
        contexto = apresentacao->Descricao + QStringLiteral(" · ") +
                   (apresentacao->CodigoInterno.isEmpty() ? QStringLiteral("SKU gerado ao salvar")
                                                          : apresentacao->CodigoInterno);
    for (QLabel *rotulo : {lblContextoPreco, lblContextoCodigo}) {
        rotulo->setText(contexto);
        // The line has a fixed width; the tooltip holds the whole text when a long description
        // does not fit.
        rotulo->setToolTip(contexto);
    }
    if (FSecaoPrecos)
        FSecaoPrecos->AtualizarResumo(FGradePrecos->Resumo());
    if (FSecaoCodigos)
        FSecaoCodigos->AtualizarResumo(FGradeCodigos->Resumo());
}

// Redraws the cost field for the selected presentation. Text typed but not applied is lost here,
// so a caller that wants to keep it runs AplicarCustoPendente first.
void TProdutoForm::AtualizarEditorCusto()
{
    const QScopedValueRollback atualizando(FCustoEditorAtualizando, true);
    const TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
    FCustoEditorModificado = false;
    AtualizarContextos();
    if (!apresentacao) {
        edtCustoApresentacao->clear();
        edtCustoApresentacao->setEnabled(false);
        lblCustoReferencia->setText(QStringLiteral("Selecione uma apresentação."));
        return;
    }
    edtCustoApresentacao->setEnabled(true);
    // The field stays enabled outside editing and is just read-only, so that the cost can still be
    // selected and copied.
    edtCustoApresentacao->setReadOnly(!EditandoRegistro());
    // FCusto holds the cost of one main presentation. The quantity of the selected one turns it
    // into the cost of that presentation, so the same stored value shows differently as the
    // selection moves.
    const TNumeroDecimal custo =
        CustoDaApresentacao(FCusto.CustoReferenciaBase, apresentacao->QuantidadeUnidadeBase);
    // A cost of zero means not informed, so the field is left empty instead of showing a number.
    edtCustoApresentacao->setText(custo > TNumeroDecimal::Zero() ? TextoDecimal(custo) : QString());
    // The three texts go from no cost, to the main presentation, whose cost is the reference
    // itself, to another one, where the reference is spelled out so that the person sees what the
    // converted value is based on.
    if (FCusto.CustoReferenciaBase <= TNumeroDecimal::Zero())
        lblCustoReferencia->setText(QStringLiteral("Custo ainda não informado."));
    else if (apresentacao->ApresentacaoBase)
        lblCustoReferencia->setText(QStringLiteral("Custo de referência da apresentação principal."));
    else
        lblCustoReferencia->setText(Formatar(QStringLiteral("Equivale a R$ %s por %s."),
                                             TextoDecimal(FCusto.CustoReferenciaBase), DescricaoBase()));
}

void TProdutoForm::AplicarCustoPendente()
{
    const TProdutoApresentacao *apresentacao = ApresentacaoDetalhe();
    // Without typing there is nothing to apply, and leaving out this test would convert the
    // displayed, possibly rounded, cost back and could alter the stored one.
    if (!FCustoEditorModificado || !apresentacao || !EditandoRegistro())
        return;
    try {
        // The typed cost belongs to the selected presentation; its quantity is passed so that the
        // result can be stored per main presentation. If this throws, FCusto keeps its former
        // value.
        FCusto.CustoReferenciaBase = CustoReferenciaDigitado(edtCustoApresentacao->text(), FormatSettings(),
                                                             apresentacao->QuantidadeUnidadeBase);
    } catch (const EInvalidOperation &) {
        // A cost that does not read, or a negative one, is the person's to correct; a presentation without
        // base units is not fixed in this field.
        if (apresentacao->QuantidadeUnidadeBase > TNumeroDecimal::Zero())
            edtCustoApresentacao->setFocus();
        // Passed on so that the caller decides: leaving the field shows a warning, saving is
        // stopped. The pending mark stays set, so the next attempt checks the text again.
        throw;
    }
    FCustoEditorModificado = false;
}

void TProdutoForm::AtualizarResumoVariacoes()
{
    const int atributos = static_cast<int>(FModeloGravacao.Atributos.size());
    const int combinacoes = static_cast<int>(FModeloGravacao.Combinacoes.size());
    QString resumo;
    // The order of the cases matters: an unticked box hides a leftover model, and a stored product
    // gets its own text before the counts are judged. While creating, 2 attributes with 6
    // combinations read as a selection of 2 and 6; with no combination the person is asked to
    // configure.
    if (!chkTrabalharVariacoes->isChecked())
        resumo = QStringLiteral("Cadastro simples: será criado um único produto.");
    else if (RegistroAtual() && RegistroAtual()->Id > 0)
        resumo =
            Formatar(QStringLiteral("Grade com %d atributos e %d produtos; este cadastro edita o produto "
                                    "concreto."),
                     atributos, combinacoes);
    else if (combinacoes > 0)
        resumo = Formatar(QStringLiteral("%d atributos e %d produtos selecionados."), atributos, combinacoes);
    else
        resumo = QStringLiteral("Configure os atributos, opções e produtos que existem.");
    lblResumoVariacoes->setText(resumo);
    btnConfigurarVariacoes->setEnabled(chkTrabalharVariacoes->isEnabled() &&
                                       chkTrabalharVariacoes->isChecked());
}

void TProdutoForm::TrabalharVariacoesAlterado()
{
    // Unticking by hand drops the configured grid, so ticking again starts from nothing. While a
    // record loads or the editors are cleared, the model is managed there and is left alone here.
    if (!FCarregando && !chkTrabalharVariacoes->isChecked())
        FModeloGravacao = TProdutoModeloGravacao();
    AtualizarResumoVariacoes();
}

void TProdutoForm::ConfigurarVariacoes()
{
    // The description is needed first because the names of the grid's products begin with it.
    if (TextoVazioOuBranco(edtDescricao->text())) {
        // Focus is given only to a field that can take it; the message is raised either way.
        if (edtDescricao->isVisible() && edtDescricao->isEnabled())
            edtDescricao->setFocus();
        throw EInvalidOperation(QStringLiteral("Informe primeiro a descrição comercial do modelo."));
    }
    // Read at each opening, so attributes registered since the page was created are offered. The
    // shared HTTP object and session context are kept as members for this call.
    const QList<TProdutoAtributo> atributos =
        TProdutoAtributoAcessoRemoto(FHTTP, FContexto).Listar(QString(), true);
    if (atributos.isEmpty())
        throw EInvalidOperation(
            QStringLiteral("Cadastre atributos e opções ativos antes de configurar a grade."));
    // The dialog receives the model itself and works on the earlier selection; the summary is
    // refreshed when it answers true.
    if (TProdutoVariacoesForm::Execute(this, Trim(edtDescricao->text()), atributos, FModeloGravacao))
        AtualizarResumoVariacoes();
}

void TProdutoForm::DescricaoAlterada()
{
    // The combinations of a new grid are named after the product: each one's description follows it.
    if (FCarregando || EstadoCrud() != ecIncluindo || FModeloGravacao.Combinacoes.isEmpty())
        return;
    const QString descricao = Trim(edtDescricao->text());
    for (TProdutoModeloCombinacao &combinacao : FModeloGravacao.Combinacoes) {
        QStringList partes{descricao};
        // The position links the two lists: the option id at position 0 is looked up in the
        // options of attribute 0, and so on. The order of the attributes must therefore not change
        // without the ids.
        for (int posicao = 0; posicao < combinacao.IdsOpcoes.size(); ++posicao) {
            const int idOpcao = combinacao.IdsOpcoes.at(posicao);
            const TProdutoModeloOpcao *encontrada = nullptr;
            if (posicao < FModeloGravacao.Atributos.size())
                for (const TProdutoModeloOpcao &opcao : FModeloGravacao.Atributos.at(posicao).Opcoes)
                    if (opcao.Id == idOpcao)
                        encontrada = &opcao;
            if (!encontrada)
                return;
            partes.append(encontrada->Descricao);
        }
        // For "Camisa" with the options "Azul" and "P" this gives "Camisa - Azul - P". The name is
        // built again from its parts on each change, so the former description needs no removing.
        combinacao.DescricaoProduto = partes.join(QStringLiteral(" - "));
    }
}
