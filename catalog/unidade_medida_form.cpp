/*
 * Implements the register page for units of measure on top of the generic register form. The
 * controls are built first, then the rulers and the validation rules that refer to them. A unit
 * read from the API is copied into the fields by MostrarRegistro, and GravarRegistro copies the
 * fields back into the written struct. The in-use flag of the current record runs through the
 * whole page: it locks the symbol and the decimal places, refuses deletion and sets the notice
 * shown.
 */
#include "catalog/unidade_medida_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"

#include <QLabel>

namespace {

// Highest count offered in the list and accepted by MostrarRegistro; raising it here changes both
// together.
constexpr int MaximoCasasDecimais = 6;

} // namespace

TUnidadeMedidaForm::TUnidadeMedidaForm(QWidget *AOwner, THTTP *AHTTP,
                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TUnidadeMedida>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    // The descriptor holds the title, so the window and the descriptor cannot drift apart.
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Nova unidade de medida");
    textos.SelecioneRegistro = QStringLiteral("Selecione uma unidade de medida.");
    textos.Excluido = QStringLiteral("Unidade de medida excluída com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("A unidade de medida não está em edição.");
    textos.Carregados = QStringLiteral("%d unidade(s) de medida carregada(s).");
    textos.NenhumEncontrado = QStringLiteral("Nenhuma unidade de medida encontrada.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(680);
    using C = TColunaCadastro<TUnidadeMedida>;
    DefinirColunas(
        {C::Codigo(QStringLiteral("Código"), 80),
         C::TextoDe(QStringLiteral("Sigla"), 110, &TUnidadeMedida::Sigla).ComoValor(),
         C::TextoDe(QStringLiteral("Descrição"), 430, &TUnidadeMedida::Descricao),
         {ColunaGradeValor(QStringLiteral("Casas decimais"), 190),
          [](const TUnidadeMedida &AUnidade) { return QString::number(AUnidade.CasasDecimaisQuantidade); },
          {}},
         C::SeloDe(QStringLiteral("Ativo"), 80, &TUnidadeMedida::Ativo),
         C::SeloDe(QStringLiteral("Em uso"), 90, &TUnidadeMedida::EmUso)},
        2);
}

TDescritorPagina TUnidadeMedidaForm::Descritor()
{
    return {QStringLiteral("unidades-medida"), QStringLiteral("Unidades de Medida"),
            QStringLiteral("UNIDADE_MEDIDA")};
}

void TUnidadeMedidaForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(QStringLiteral("Descrição ou sigla"),
                         QStringLiteral("Informe uma descrição ou sigla e pressione F5 para pesquisar."),
                         100);
    // Kept in a member because AoCriar needs its content panel again. The coordinates below are
    // relative to that panel, not to the form.
    FSecaoDados =
        CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados da unidade de medida"), 152);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), conteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 400, 20);
    edtDescricao = Nomeado(new TCampoTexto(conteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 525, 36);
    edtDescricao->DefinirLimiteDigitacao(50);
    lblSigla = Nomeado(new QLabel(QStringLiteral("Sigla"), conteudo), "lblSigla");
    lblSigla->setGeometry(24, 76, 200, 20);
    edtSigla = Nomeado(new TCampoTexto(conteudo), "edtSigla");
    edtSigla->setGeometry(24, 100, 250, 36);
    MaiusculasAoDigitar(edtSigla, 20);
    lblCasasDecimais =
        Nomeado(new QLabel(QStringLiteral("Casas decimais da quantidade"), conteudo), "lblCasasDecimais");
    lblCasasDecimais->setGeometry(298, 76, 251, 20);
    cmbCasasDecimais = Nomeado(new TCampoLista(conteudo), "cmbCasasDecimais");
    cmbCasasDecimais->setGeometry(298, 100, 251, 36);
    // Items go in rising order from 0, so the index of an item is its count: index 4 reads "4".
    // Saving and showing rely on this; another order, or an extra first item, would store wrong
    // counts.
    for (int casas = 0; casas <= MaximoCasasDecimais; ++casas)
        cmbCasasDecimais->addItem(QString::number(casas));
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    chkAtivo->setGeometry(573, 38, 100, 24);
    chkEmUso = Nomeado(new TCampoMarcacao(QStringLiteral("Em uso"), conteudo), "chkEmUso");
    chkEmUso->setGeometry(573, 106, 100, 24);
    // Display only: the flag comes from the API and GravarRegistro does not send it.
    chkEmUso->setEnabled(false);
    // Needs the field to exist already, so it comes after the controls are created.
    DefinirCampoInicial(edtDescricao);
}

// Uses the section panel made in CriarControles, so it must run after that method.
void TUnidadeMedidaForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    FTamanhoPagina = 200;
    CriarRegua(PainelFiltros());
    CriarRegua(FSecaoDados.Conteudo);
}

void TUnidadeMedidaForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
    Validacao()->CampoObrigatorio(edtSigla, QStringLiteral("Informe a sigla."));
    // Index -1 is no selection, which is what MostrarRegistro sets for a count outside 0 to 6. A
    // unit read with 8 places must therefore be given a listed count before it is saved.
    Validacao()->SelecaoObrigatoria(cmbCasasDecimais,
                                    QStringLiteral("Informe as casas decimais da quantidade."));
}

void TUnidadeMedidaForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    // A unit in use keeps these two locked even in editing: with ASomenteLeitura false and the
    // flag true, the symbol is read-only and the list disabled, while the description and the
    // active box stay open.
    edtSigla->setReadOnly(ASomenteLeitura || EmUsoAtual());
    cmbCasasDecimais->setEnabled(!ASomenteLeitura && !EmUsoAtual());
    chkAtivo->setEnabled(!ASomenteLeitura);
    chkEmUso->setEnabled(false);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QList<TUnidadeMedida> TUnidadeMedidaForm::ListarRegistros(bool &ATemProximaPagina)
{
    // The list returned by the API is taken as complete, so no further page is announced.
    ATemProximaPagina = false;
    return ManterSituacao(FAPI.Listar(TextoPesquisa(), SomenteAtivosNaConsulta()));
}

// Builds the struct from the fields and returns the unit the API answers with, not the one typed.
TUnidadeMedida TUnidadeMedidaForm::GravarRegistro(bool AInclusao)
{
    TUnidadeMedidaGravacao dados;
    dados.Descricao = edtDescricao->text();
    dados.Sigla = edtSigla->text();
    // The index is the count itself. With nothing selected it would be -1, so this relies on the
    // required-selection rule having been checked first.
    dados.CasasDecimaisQuantidade = cmbCasasDecimais->currentIndex();
    dados.Ativo = chkAtivo->isChecked();
    // 0 makes the JSON writer leave the version out for a new unit; an update carries the version
    // already read.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

void TUnidadeMedidaForm::MostrarRegistro(const TUnidadeMedida &AUnidade)
{
    edtDescricao->setText(AUnidade.Descricao);
    edtSigla->setText(AUnidade.Sigla);
    // A count the list does not hold (the API's business) leaves no item selected, and the rule above asks
    // for one before the unit is saved again.
    cmbCasasDecimais->setCurrentIndex(AUnidade.CasasDecimaisQuantidade >= 0 &&
                                              AUnidade.CasasDecimaisQuantidade <= MaximoCasasDecimais
                                          ? AUnidade.CasasDecimaisQuantidade
                                          : -1);
    chkAtivo->setChecked(AUnidade.Ativo);
    chkEmUso->setChecked(AUnidade.EmUso);
}

void TUnidadeMedidaForm::LimparEditores()
{
    edtDescricao->clear();
    edtSigla->clear();
    // Index 0 is the count 0, a valid choice, so cleared fields already meet the selection rule,
    // unlike -1.
    cmbCasasDecimais->setCurrentIndex(0);
    chkAtivo->setChecked(true);
    chkEmUso->setChecked(false);
}

// Decides from the flag read with the record, without asking the API again; a null text means
// there is no reason to refuse.
QString TUnidadeMedidaForm::MotivoRecusaExclusao(const TUnidadeMedida &AUnidade) const
{
    return AUnidade.EmUso ? QStringLiteral("A unidade de medida não pode ser excluída porque já está em uso.")
                          : QString();
}

void TUnidadeMedidaForm::AposCarregarRegistro(const TUnidadeMedida &AUnidade)
{
    // Both branches are needed: without the else, the notice of a unit in use could remain when a
    // free one is loaded next.
    if (AUnidade.EmUso)
        DefinirSituacao(QStringLiteral("Em uso"), stNeutro,
                        QStringLiteral("Somente a descrição e a situação podem ser alteradas."));
    else
        LimparSituacao();
}
