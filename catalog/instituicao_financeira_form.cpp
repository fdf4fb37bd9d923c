/*
 * The page that lists, shows and edits banks, built on the generic register form. The base drives
 * the work and calls the overrides here: they create the controls and rules, fetch a page of banks
 * through FAPI, copy a bank into the editors and gather the editors into a write struct. The
 * origin of a bank decides much of the rest: DaEmpresa() chooses the label in the list, the
 * situation shown after loading and whether deletion is refused. The situation filter is read by
 * its position in the combo box, which ties SituacaoDaConsulta() to the items added in
 * CriarControles().
 */
#include "catalog/instituicao_financeira_form.h"

#include "framework/ui/campo.h"
#include "framework/ui/campo_marcacao.h"
#include "framework/ui/digitacao.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

// Empty, or exactly ADigitos digits once the blanks around it are gone.
bool DigitosOuVazio(const TCampoTexto *ACampo, int ADigitos)
{
    // Static, so the pattern is compiled once and shared by both code fields.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    const QString texto = ACampo->text().trimmed();
    // The pattern alone would accept any number of digits, so the length is tested too. With
    // ADigitos = 3, "341" and blanks pass, "34" fails on length and "3a1" fails on the pattern.
    return texto.isEmpty() || (texto.size() == ADigitos && digitos.match(texto).hasMatch());
}

} // namespace

// FAPI takes over the session context; the rest hands the base its texts and columns. The column
// captions and widths concern the list only, the editors are laid out in CriarControles().
TInstituicaoFinanceiraForm::TInstituicaoFinanceiraForm(QWidget *AOwner, THTTP *AHTTP,
                                                       std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TInstituicaoFinanceira>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.NovoRegistro = QStringLiteral("Novo banco");
    textos.SelecioneRegistro = QStringLiteral("Selecione um banco.");
    textos.Excluido = QStringLiteral("Banco excluído com sucesso.");
    textos.NaoEmEdicao = QStringLiteral("O banco não está em edição.");
    textos.Carregados = QStringLiteral("%d banco(s) nesta página.");
    textos.NenhumEncontrado = QStringLiteral("Nenhum banco encontrado.");
    DefinirTextos(textos);
    DefinirLarguraMaximaSecoes(760);
    using C = TColunaCadastro<TInstituicaoFinanceira>;
    DefinirColunas({{{QStringLiteral("Código"), 90, TTipoColunaCadastro::Codigo},
                     [](const TInstituicaoFinanceira &ABanco) { return ABanco.CodigoCompensacao; },
                     {}},
                    C::TextoDe(QStringLiteral("ISPB"), 120, &TInstituicaoFinanceira::ISPB).ComoValor(),
                    C::TextoDe(QStringLiteral("Nome reduzido"), 220, &TInstituicaoFinanceira::NomeReduzido),
                    C::TextoDe(QStringLiteral("Nome"), 360, &TInstituicaoFinanceira::NomeInstituicao),
                    C::Selo(
                        QStringLiteral("Origem"), 150,
                        [](const TInstituicaoFinanceira &ABanco) {
                            // The label and the badge use the same test, DaEmpresa(), so they
                            // agree. An origin other than "U", even an empty one, is shown as the
                            // central bank's.
                            return ABanco.DaEmpresa() ? QStringLiteral("Empresa")
                                                      : QStringLiteral("Banco Central");
                        },
                        &TInstituicaoFinanceira::DaEmpresa, 11, 12),
                    C::SeloDe(QStringLiteral("Ativo"), 80, &TInstituicaoFinanceira::Ativo)},
                   3);
}

TDescritorPagina TInstituicaoFinanceiraForm::Descritor()
{
    return {QStringLiteral("bancos"), QStringLiteral("Bancos"), QStringLiteral("INSTITUICAO_FINANCEIRA")};
}

// Maps the combo box position to the API filter: 1 is inactive, 2 is all. Position 0 has no case
// of its own and falls to the default, as does -1, which Qt reports when nothing is selected, so
// the query then asks for active banks.
TInstituicaoFinanceiraFiltroSituacao TInstituicaoFinanceiraForm::SituacaoDaConsulta() const
{
    switch (Filtros().cmbSituacao->currentIndex()) {
    case 1:
        return ifsInativas;
    case 2:
        return ifsTodas;
    default:
        return ifsAtivas;
    }
}

void TInstituicaoFinanceiraForm::CriarControles()
{
    // The base creates its controls before this page adds filters and editors to them.
    TfrmCadastro::CriarControles();
    const TFiltrosCadastro &filtros = CriarFiltrosCadastro(
        QStringLiteral("Código, ISPB ou nome"),
        QStringLiteral("Informe um código, ISPB ou nome e pressione F5 para pesquisar."), 160);
    // Banks are searched among the active ones first.
    filtros.cmbSituacao->clear();
    // The order of these items is a contract with SituacaoDaConsulta(), which looks at the index
    // and not at the text. Moving or inserting an item means changing the switch there as well.
    filtros.cmbSituacao->addItems(
        {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")});
    filtros.cmbSituacao->setCurrentIndex(0);

    FSecaoDados = CriarSecaoEdicao(QStringLiteral("SecaoDados"), QStringLiteral("Dados do banco"), 152);
    // The editors are children of this panel, so their positions are relative to it and Qt deletes
    // the labels with it.
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblCodigoCompensacao = Nomeado(new QLabel(QStringLiteral("Código"), conteudo), "lblCodigoCompensacao");
    // Fixed layout in two rows, each field 24 below the top of its label (8 to 32, 76 to 100).
    // Columns are 24 apart: the code ends at 24 + 120 = 144 and the ISPB starts at 168. Both rows
    // end at 808, by 352 + 456 above and 708 + 100 below.
    lblCodigoCompensacao->setGeometry(24, 8, 120, 20);
    edtCodigoCompensacao = Nomeado(new TCampoTexto(conteudo), "edtCodigoCompensacao");
    edtCodigoCompensacao->setGeometry(24, 32, 120, 36);
    // Limiting what is typed does not make the code complete: "34" is all digits but too short,
    // which is why ConfigurarValidacao() checks the length again.
    SomenteDigitosAoDigitar(edtCodigoCompensacao, 3, true);
    lblISPB = Nomeado(new QLabel(QStringLiteral("ISPB"), conteudo), "lblISPB");
    lblISPB->setGeometry(168, 8, 160, 20);
    edtISPB = Nomeado(new TCampoTexto(conteudo), "edtISPB");
    edtISPB->setGeometry(168, 32, 160, 36);
    SomenteDigitosAoDigitar(edtISPB, 8, true);
    lblNomeReduzido = Nomeado(new QLabel(QStringLiteral("Nome reduzido"), conteudo), "lblNomeReduzido");
    lblNomeReduzido->setGeometry(352, 8, 300, 20);
    edtNomeReduzido = Nomeado(new TCampoTexto(conteudo), "edtNomeReduzido");
    edtNomeReduzido->setGeometry(352, 32, 456, 36);
    edtNomeReduzido->DefinirLimiteDigitacao(100);
    lblNomeInstituicao = Nomeado(new QLabel(QStringLiteral("Nome completo"), conteudo), "lblNomeInstituicao");
    lblNomeInstituicao->setGeometry(24, 76, 300, 20);
    edtNomeInstituicao = Nomeado(new TCampoTexto(conteudo), "edtNomeInstituicao");
    edtNomeInstituicao->setGeometry(24, 100, 660, 36);
    edtNomeInstituicao->DefinirLimiteDigitacao(160);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), conteudo), "chkAtivo");
    // Centred on the name field beside it: the field is 36 high and the box 24, so it starts (36 -
    // 24) / 2 = 6 lower, at 106.
    chkAtivo->setGeometry(708, 106, 100, 24);
    DefinirCampoInicial(edtCodigoCompensacao);
}

void TInstituicaoFinanceiraForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    CriarRegua(PainelFiltros());
    // FSecaoDados is filled in by CriarControles(), so this has to run after it.
    CriarRegua(FSecaoDados.Conteudo);
}

void TInstituicaoFinanceiraForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // The rules capture this and read the field each time they are evaluated, so they see the
    // current text and must not outlive the form. Either code may be left empty; only the two
    // names are required.
    Validacao()->Regra(
        edtCodigoCompensacao,
        QStringLiteral("O código de compensação tem 3 números. Deixe vazio se o banco não tiver."),
        [this] { return DigitosOuVazio(edtCodigoCompensacao, 3); });
    Validacao()->Regra(edtISPB, QStringLiteral("O ISPB tem 8 números. Deixe vazio se o banco não tiver."),
                       [this] { return DigitosOuVazio(edtISPB, 8); });
    Validacao()->CampoObrigatorio(edtNomeReduzido, QStringLiteral("Informe o nome reduzido do banco."));
    Validacao()->CampoObrigatorio(edtNomeInstituicao, QStringLiteral("Informe o nome completo do banco."));
}

void TInstituicaoFinanceiraForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    // Text fields are made read-only, while the checkbox is disabled instead. A new editor must be
    // added here and in LimparEditores(), or it would stay editable or keep the previous bank's
    // text.
    for (TCampoTexto *campo : {edtCodigoCompensacao, edtISPB, edtNomeReduzido, edtNomeInstituicao})
        campo->setReadOnly(ASomenteLeitura);
    chkAtivo->setEnabled(!ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

QList<TInstituicaoFinanceira> TInstituicaoFinanceiraForm::ListarRegistros(bool &ATemProximaPagina)
{
    // Page, page size, search text and situation are read from the form at each call, so a reload
    // follows the current filters. The server's answer is split in two: the banks are returned and
    // the next-page flag goes out through the parameter.
    const TInstituicaoFinanceiraPagina pagina =
        FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa(), SituacaoDaConsulta());
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Instituicoes;
}

TInstituicaoFinanceira TInstituicaoFinanceiraForm::GravarRegistro(bool AInclusao)
{
    TInstituicaoFinanceiraGravacao dados;
    // Trimmed just as the validation does, so " 341 " is checked and sent as "341". A code left
    // blank becomes empty here and null in EscreverInstituicaoFinanceiraJSON().
    dados.CodigoCompensacao = edtCodigoCompensacao->text().trimmed();
    dados.ISPB = edtISPB->text().trimmed();
    dados.NomeReduzido = edtNomeReduzido->text().trimmed();
    dados.NomeInstituicao = edtNomeInstituicao->text().trimmed();
    dados.Ativo = chkAtivo->isChecked();
    // A new bank gets version 0, which the JSON writer leaves out; an existing one carries the
    // version that was read with it.
    dados.Versao = AInclusao ? 0 : VersaoLida();
    return AInclusao ? FAPI.Criar(dados) : FAPI.Atualizar(IdAtual(), dados);
}

// Fills only what can be edited. The origin has no editor and is shown by AposCarregarRegistro()
// instead.
void TInstituicaoFinanceiraForm::MostrarRegistro(const TInstituicaoFinanceira &ABanco)
{
    edtCodigoCompensacao->setText(ABanco.CodigoCompensacao);
    edtISPB->setText(ABanco.ISPB);
    edtNomeReduzido->setText(ABanco.NomeReduzido);
    edtNomeInstituicao->setText(ABanco.NomeInstituicao);
    chkAtivo->setChecked(ABanco.Ativo);
}

void TInstituicaoFinanceiraForm::LimparEditores()
{
    for (TCampoTexto *campo : {edtCodigoCompensacao, edtISPB, edtNomeReduzido, edtNomeInstituicao})
        campo->clear();
    // A new bank starts out active, unlike the struct's own default of false.
    chkAtivo->setChecked(true);
}

// Explains the refusal that PermiteExcluir() decides, so the two must test the same conditions.
// Use by an account is tested first: a central bank entry that is also in use gets the message
// about accounts. Only a company's own bank that is not in use passes both tests.
QString TInstituicaoFinanceiraForm::MotivoRecusaExclusao(const TInstituicaoFinanceira &ABanco) const
{
    if (ABanco.EmUso)
        return QStringLiteral(
            "O banco é usado por uma conta e não pode ser excluído. Desative-o para impedir "
            "o uso em contas novas.");
    if (!ABanco.DaEmpresa())
        return QStringLiteral(
            "O banco veio da lista do Banco Central e só muda pela atualização do sistema.");
    return QString();
}

// Tells the user where the loaded bank came from, and so why it can or cannot be edited:
// PermiteEditar() rests on the same DaEmpresa() test.
void TInstituicaoFinanceiraForm::AposCarregarRegistro(const TInstituicaoFinanceira &ABanco)
{
    if (ABanco.DaEmpresa())
        DefinirSituacao(QStringLiteral("Cadastrado pela empresa"), stInformacao,
                        QStringLiteral("Cadastrado aqui porque ainda não está na lista do Banco Central."));
    else
        DefinirSituacao(
            QStringLiteral("Banco Central"), stNeutro,
            QStringLiteral("Veio da lista do Banco Central e só muda pela atualização do sistema."));
}
