/*
 * Lists, shows and edits product categories on top of the generic registration form, which calls
 * the overrides here. Records come and go through FAPI, and the editors are filled by
 * MostrarRegistro and read back by GravarRegistro. The parent combo is the part with its own
 * logic: PreencherListaPai rebuilds it from the API when a record is shown, when a new one begins
 * and when an edit begins. The combo must hold the current parent before a save, because the saved
 * parent is whatever is selected there.
 */
#include "catalog/categoria_produto_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"

#include <QLabel>

namespace {

// Shows one level of ancestry only: "Bebidas > Sucos" for a category with a parent, plain "Sucos"
// for one whose parent description is empty.
QString TextoNaListaPai(const TCategoriaProduto &ACategoria)
{
    return ACategoria.DescricaoCategoriaPai.isEmpty()
               ? ACategoria.Descricao
               : ACategoria.DescricaoCategoriaPai + QStringLiteral(" > ") + ACategoria.Descricao;
}

} // namespace

TCategoriaProdutoForm::TCategoriaProdutoForm(QWidget *AOwner, THTTP *AHTTP,
                                             std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TCategoriaProduto>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Nova categoria");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma categoria de produto.");
    textos.Excluido = QStringLiteral("Categoria de produto excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A categoria de produto não está em edição.");
    textos.Carregados = QStringLiteral("%d categoria(s) de produto carregada(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma categoria de produto encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(680);
    using C = TColunaCadastro<TCategoriaProduto>;
    DefinirColunas(
        {C::Codigo(QStringLiteral("Código"), 90),
         C::TextoDe(QStringLiteral("Categoria"), 430, &TCategoriaProduto::Descricao),
         C::TextoDe(QStringLiteral("Categoria pai"), 360, &TCategoriaProduto::DescricaoCategoriaPai),
         C::SeloDe(QStringLiteral("Ativo"), 90, &TCategoriaProduto::Ativo)},
        1);
}

TDescritorPagina TCategoriaProdutoForm::Descritor()
{
    return {QStringLiteral("categorias-produto"), QStringLiteral("Categorias de Produto"),
            QStringLiteral("CATEGORIA_PRODUTO")};
}

void TCategoriaProdutoForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(
        QStringLiteral("Categoria ou categoria pai"),
        QStringLiteral("Informe uma categoria ou categoria pai e pressione F5 para pesquisar."));
    // The section comes before the controls because its Conteudo is the parent widget of every one
    // of them.
    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da categoria"), 152);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 525, 36);
    lblCategoriaPai = Nomeado(new QLabel(QStringLiteral("Categoria pai"), conteudo), "lblCategoriaPai");
    lblCategoriaPai->setGeometry(24, 76, 400, 20);
    cmbCategoriaPai = Nomeado(new TCampoLista(conteudo), "cmbCategoriaPai");
    cmbCategoriaPai->setGeometry(24, 100, 525, 36);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    // Placed beside the description editor: that one ends at 24 + 525 = 549, leaving a gap of 24,
    // and both are centred on height 50 (32 + 18 and 38 + 12).
    chkAtivo->setGeometry(573, 38, 100, 24);
    DefinirCampoInicial(edtDescricao);
}

void TCategoriaProdutoForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    FTamanhoPagina = 200;
    CriarRegua(PainelFiltros());
    // Needs the section content that CriarControles stores in FSecaoDados.
    CriarRegua(FSecaoDados.Conteudo);
}

void TCategoriaProdutoForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
}

void TCategoriaProdutoForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    cmbCategoriaPai->setEnabled(!ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TCategoriaProdutoForm::PrepararNovo()
{
    TfrmCadastro::PrepararNovo();
    // A named local, so it lasts until the end of the method and covers the requests made while
    // the list is filled.
    const TProcessamento processamento(*this);
    // The first 0 matches no saved category, so none is left out; the second selects "Sem
    // categoria pai" and avoids the extra fetch of a parent.
    PreencherListaPai(0, 0);
}

void TCategoriaProdutoForm::PrepararEdicao()
{
    // The list may have changed since the category was opened.
    if (RegistroAtual()) {
        const TProcessamento processamento(*this);
        // Selects the parent held in the current record. As this runs before the base step, an
        // exception from the requests leaves that step undone.
        PreencherListaPai(RegistroAtual()->Id, RegistroAtual()->IdCategoriaPai);
    }
    TfrmCadastro::PrepararEdicao();
}

// Makes one request for the active categories and a second one only when the current parent is not
// among them. The selection comes last because the id can only be found once the items are in the
// combo.
void TCategoriaProdutoForm::PreencherListaPai(int AId, int AIdPai)
{
    // No search text, active categories only; the filters on the page do not affect this list.
    const QList<TCategoriaProduto> ativas = FAPI.Listar(QString(), true);
    QList<TComboSelecaoPorIdItem> itens{{0, QStringLiteral("Sem categoria pai")}};
    bool paiListado = false;
    for (const TCategoriaProduto &categoria : ativas) {
        // A category is not offered as its own parent.
        if (categoria.Id == AId)
            continue;
        itens.append({categoria.Id, TextoNaListaPai(categoria)});
        paiListado = paiListado || categoria.Id == AIdPai;
    }
    // For category 5 with parent 9: if 9 is active it was listed above and nothing is fetched; if
    // it is not, 9 is fetched and added, so saving the category without touching the combo keeps
    // its parent. Parent 0 needs no fetch.
    if (AIdPai != 0 && !paiListado && AIdPai != AId) {
        const TCategoriaProduto pai = FAPI.Obter(AIdPai);
        if (pai.Id != AId)
            itens.append({pai.Id, TextoNaListaPai(pai) + QStringLiteral(" (inativa)")});
    }
    PreencherComboPorId(cmbCategoriaPai, itens);
    SelecionarComboPorId(cmbCategoriaPai, AIdPai);
}

QList<TCategoriaProduto> TCategoriaProdutoForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The request carries no page number and its answer is taken as the whole list, so there is
    // never a next page.
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

TCategoriaProduto TCategoriaProdutoForm::GravarRegistro(bool AInclusao)
{
    TCategoriaProdutoGravacao dados;
    // Yields 0 for "Sem categoria pai", which the JSON writer sends as null.
    dados.IdCategoriaPai = LerIdSelecionadoCombo(cmbCategoriaPai);
    dados.Descricao = edtDescricao->text();
    dados.Ativo = chkAtivo->isChecked();
    // Version 0 makes the JSON writer leave the member out for a new category; an update sends
    // back the version that was read.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TCategoriaProdutoForm::MostrarRegistro(const TCategoriaProduto &ACategoria)
{
    // Done first because it makes remote calls: if one throws, the description and the box below
    // have not been changed yet.
    PreencherListaPai(ACategoria.Id, ACategoria.IdCategoriaPai);
    edtDescricao->setText(ACategoria.Descricao);
    chkAtivo->setChecked(ACategoria.Ativo);
}

void TCategoriaProdutoForm::LimparEditores()
{
    // No request here: the list is filled when a new category begins.
    edtDescricao->clear();
    cmbCategoriaPai->clear();
    // An emptied form starts with the box ticked, although Ativo defaults to false in the structs.
    chkAtivo->setChecked(true);
}

// Decides from the flags that came with the record, without a new request. An empty result means
// there is no reason to refuse.
QString TCategoriaProdutoForm::MotivoRecusaExclusao(const TCategoriaProduto &ACategoria) const
{
    if (ACategoria.PossuiFilhas)
        return QStringLiteral("A categoria não pode ser excluída porque possui categorias filhas.");
    if (ACategoria.EmUso)
        return QStringLiteral("A categoria não pode ser excluída porque está vinculada a produtos.");
    return QString();
}
