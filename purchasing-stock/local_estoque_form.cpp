/*
 * Lists and edits the stock locations of the current unit on the shared registration form, through
 * the overrides of its steps. FAPI reads and writes the locations, while FAPITipo supplies the
 * types offered in the combo. MostrarRegistro copies a location into the editors; GravarRegistro
 * checks them and builds the record to send. PreencherTipos asks the API for the types again
 * whenever a location is shown or a new one is begun.
 */
#include "purchasing-stock/local_estoque_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"

#include <QLabel>

// Members are initialised in the order the class declares them, so FAPI copies AContexto before
// FAPITipo moves it away. Declaring FAPITipo first would leave FAPI with an empty pointer.
TLocalEstoqueForm::TLocalEstoqueForm(QWidget *AOwner, THTTP *AHTTP,
                                     std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TLocalEstoque>(AOwner)
    , FAPI(AHTTP, AContexto)
    , FAPITipo(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.TituloSingular = QStringLiteral("Local de estoque");
    textos.NovoRegistro = QStringLiteral("Novo local de estoque");
    textos.SelecioneRegistro = QStringLiteral("Selecione um local de estoque.");
    textos.Excluido = QStringLiteral("Local de estoque excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O local de estoque não está em edição.");
    textos.Carregados = QStringLiteral("%d local(is) de estoque carregado(s) da unidade atual.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum local de estoque encontrado na unidade atual.");
    DefinirTextos(textos);
    using C = TColunaCadastro<TLocalEstoque>;
    DefinirColunas({{{QStringLiteral("Código"), 150, TTipoColunaCadastro::Codigo},
                     [](const TLocalEstoque &ALocal) { return ALocal.Codigo; },
                     {}},
                    C::TextoDe(QStringLiteral("Descrição"), 330, &TLocalEstoque::Descricao),
                    C::TextoDe(QStringLiteral("Tipo"), 190, &TLocalEstoque::DescricaoTipo),
                    C::SeloDe(QStringLiteral("Principal"), 100, &TLocalEstoque::Principal),
                    C::SeloDe(QStringLiteral("Permite venda"), 140, &TLocalEstoque::PermiteVenda),
                    C::SeloDe(QStringLiteral("Ativo"), 80, &TLocalEstoque::Ativo)},
                   1);
}

TDescritorPagina TLocalEstoqueForm::Descritor()
{
    return {QStringLiteral("locais-estoque"), QStringLiteral("Locais de Estoque"),
            QStringLiteral("LOCAL_ESTOQUE")};
}

void TLocalEstoqueForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(
        QStringLiteral("Código ou descrição"),
        QStringLiteral("Pressione F5 para pesquisar. Os locais exibidos pertencem somente à unidade atual."));

    // Two rows on the section's 12-column ruler, in the tab order code, description, active, type, main,
    // sales.
    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do local de estoque"), 160);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    // The code over four columns, so its twenty characters read whole while viewed; the description over
    // five.
    lblCodigo = RotuloEm(conteudo, "lblCodigo", QStringLiteral("Código"), 24, 8, 251);
    edtCodigo = NomeadoEm(new TCampoTexto(conteudo), "edtCodigo", 24, 32, 251);
    MaiusculasAoDigitar(edtCodigo, 20);
    lblDescricao = RotuloEm(conteudo, "lblDescricao", QStringLiteral("Descrição"), 298, 8, 319);
    edtDescricao = NomeadoEm(new TCampoTexto(conteudo), "edtDescricao", 298, 32, 319);
    edtDescricao->DefinirLimiteDigitacao(160);
    // The horizontal positions fit twelve columns of about 44.67 with gaps of 24, from x 24 to
    // 824. Four columns measure 4 x 44.67 + 3 x 24 = 251, five measure 319, and this tenth column
    // starts at 24 + 9 x 68.67 = 642.
    chkAtivo = NomeadoEm(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo", 642, 38, 182, 24);
    lblTipo = RotuloEm(conteudo, "lblTipo", QStringLiteral("Tipo"), 24, 84, 360);
    cmbTipo = NomeadoEm(new TCampoLista(conteudo), "cmbTipo", 24, 108, 360);
    chkPrincipal = NomeadoEm(new TCampoMarcacao(QStringLiteral("Local principal"), conteudo), "chkPrincipal",
                             408, 114, 200, 24);
    chkPermiteVenda = NomeadoEm(new TCampoMarcacao(QStringLiteral("Permite venda"), conteudo),
                                "chkPermiteVenda", 632, 114, 190, 24);
    // The person's clicks only: a location read keeps its flags as the API holds them.
    connect(chkPrincipal, &QCheckBox::clicked, this, [this](bool AMarcado) {
        // setChecked does not emit clicked, so neither handler starts the other.
        if (AMarcado)
            chkAtivo->setChecked(true);
    });
    connect(chkAtivo, &QCheckBox::clicked, this, [this](bool AMarcado) {
        // Only unchecking is passed on. Unchecking "Ativo" on a main location clears both boxes,
        // and checking it again leaves "Local principal" clear.
        if (!AMarcado)
            chkPrincipal->setChecked(false);
    });
    DefinirCampoInicial(edtCodigo);
}

void TLocalEstoqueForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    // This size plays no part in the request: ListarRegistros sends neither a page number nor a
    // page size.
    FTamanhoPagina = 200;
    CriarRegua(PainelFiltros());
    // CriarControles assigns FSecaoDados, so it must have run before this line.
    CriarRegua(FSecaoDados.Conteudo);
}

// The text fields turn read-only but are not disabled, so their content can still be selected and
// copied. The combo and the check boxes are disabled instead.
void TLocalEstoqueForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtCodigo->setReadOnly(ASomenteLeitura);
    edtDescricao->setReadOnly(ASomenteLeitura);
    cmbTipo->setEnabled(!ASomenteLeitura);
    chkPrincipal->setEnabled(!ASomenteLeitura);
    chkPermiteVenda->setEnabled(!ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TLocalEstoqueForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    // LimparEditores leaves the combo empty, so a new location needs its types read here. With id
    // 0 there is no stored type to keep in the list.
    PreencherTipos(0, QString());
    // The types were read under the busy state, which may have moved the focus.
    FocarCampoInicial();
}

QList<TLocalEstoque> TLocalEstoqueForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The whole list is one answer.
    ATemProximaPagina = false;
    // The situation index goes to the API unmapped, so it must follow the 0, 1, 2 order that
    // Listar expects.
    return FAPI.Listar(Filtros().edtPesquisa->text(), IndiceSituacaoConsulta());
}

// The checks run in the order code, description, type, and the first that fails throws, so nothing
// is sent until all three pass.
TLocalEstoque TLocalEstoqueForm::GravarRegistro(bool AInclusao)
{
    // Never returns normally: the code after a refused check relies on the throw. The focus moves
    // first, and only to a field that can take it.
    const auto recusar = [](QWidget *ACampo, const QString &AMensagem) {
        if (ACampo->isVisible() && ACampo->isEnabled())
            ACampo->setFocus();
        throw EInvalidOperation(AMensagem);
    };
    if (Trim(edtCodigo->text()).isEmpty())
        recusar(edtCodigo, QStringLiteral("Informe o código."));
    if (Trim(edtDescricao->text()).isEmpty())
        recusar(edtDescricao, QStringLiteral("Informe a descrição."));
    const qint64 idTipo = LerIdSelecionadoCombo(cmbTipo);
    if (idTipo <= 0)
        recusar(cmbTipo, QStringLiteral("Selecione o tipo do local de estoque."));

    TLocalEstoqueGravacao dados;
    // Sent as typed; the trimmed text above serves only the blank check.
    dados.Codigo = edtCodigo->text();
    dados.Descricao = edtDescricao->text();
    dados.IdTipo = static_cast<int>(idTipo);
    dados.Principal = chkPrincipal->isChecked();
    dados.PermiteVenda = chkPermiteVenda->isChecked();
    dados.Ativo = chkAtivo->isChecked();
    dados.Versao = VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TLocalEstoqueForm::PreencherTipos(int AIdTipo, const QString &ADescricaoTipo)
{
    QList<TComboSelecaoPorIdItem> itens;
    {
        // The inner block ends the busy state before the combo is filled, and also when the
        // request throws. The list is declared outside so that it outlives the block.
        const TProcessamento processamento(*this);
        itens = ItensPorId(FAPITipo.Listar(QString(), true));
    }
    // Keeping the stored type in the list lets a location be saved without moving it to another
    // type: if its type "Doca" is no longer active, the combo offers "Doca (inativo)" and keeps it
    // selected.
    PreencherComboComGuardado(cmbTipo, itens, AIdTipo, ADescricaoTipo, QStringLiteral("Tipo %d"),
                              QStringLiteral(" (inativo)"));
}

void TLocalEstoqueForm::MostrarRegistro(const TLocalEstoque &ALocal)
{
    // This is the one step here that makes a request, so it comes first: if it fails, the other
    // editors still hold their previous content.
    PreencherTipos(ALocal.IdTipo, ALocal.DescricaoTipo);
    edtCodigo->setText(ALocal.Codigo);
    edtDescricao->setText(ALocal.Descricao);
    chkPrincipal->setChecked(ALocal.Principal);
    chkPermiteVenda->setChecked(ALocal.PermiteVenda);
    chkAtivo->setChecked(ALocal.Ativo);
}

// A blank form starts as an active location that allows sales and is not the main one, which
// agrees with the rule that links the two check boxes.
void TLocalEstoqueForm::LimparEditores()
{
    edtCodigo->clear();
    edtDescricao->clear();
    cmbTipo->clear();
    chkPrincipal->setChecked(false);
    chkPermiteVenda->setChecked(true);
    chkAtivo->setChecked(true);
}

QString TLocalEstoqueForm::NomeParaExclusao(const TLocalEstoque &ALocal) const
{
    // Code "A1" with description "Loja" gives "A1 - Loja"; a blank description gives "A1" alone,
    // without a dangling separator.
    return Trim(ALocal.Descricao).isEmpty() ? ALocal.Codigo
                                            : ALocal.Codigo + QStringLiteral(" - ") + ALocal.Descricao;
}

// The else branch matters when moving between records: without it, the badge of a main location
// would stay on the next one shown.
void TLocalEstoqueForm::AposCarregarRegistro(const TLocalEstoque &ALocal)
{
    if (ALocal.Principal)
        DefinirSituacao(QStringLiteral("Principal"), stInformacao,
                        QStringLiteral("Local principal da unidade operacional atual."));
    else
        LimparSituacao();
}
