/*
 * Ties the lot editors to the rules in produto_lote_regras and to the remote calls in FAPI. The
 * constructor supplies the texts and list columns, and the overridden framework hooks build,
 * adjust and validate the controls. MostrarRegistro fills the editors from a lot; TextoDigitado
 * takes them back as plain text, which feeds both the checks in Quebra and the correction
 * GravarRegistro sends. Dates are shown and read under the same FormatSettings(). The history's
 * column list, the index of its reason column and the cells of LinhaHistoricoLote must keep one
 * order.
 */
#include "purchasing-stock/produto_lote_form.h"

#include "framework/base/excecoes.h"
#include "framework/base/formato_regional.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/validacao.h"

#include <QLabel>
#include <QTableWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The history grid's height derives from this: it starts at 308 and takes 516 - 316 = 200, so it
// ends at 508 and leaves 8 of the section's height below it.
constexpr int CAlturaSecaoLote = 516;
// Zero-based position of "Motivo" in ColunasHistoricoLote: date 0, user 1, lot 2, manufacturing 3,
// expiry 4, reason 5. Inserting or moving a column before it means changing this number too.
constexpr int CColunaMotivoHistorico = 5;

// The widths add up to 1560 against the 800 the grid is first given. Lot, manufacturing and expiry
// take 230 each because a cell may hold "old → new", not one value.
QList<TColunaGradeCadastro> ColunasHistoricoLote()
{
    // Who corrected gives up room with the reason, as a name does.
    return {ColunaGradeValor(u"Data/hora"_s, 170), {.Titulo = u"Usuário"_s, .Largura = 180, .Nome = true},
            ColunaGradeValor(u"Lote"_s, 230),      ColunaGradeValor(u"Fabricação"_s, 230),
            ColunaGradeValor(u"Validade"_s, 230),  {u"Motivo"_s, 420},
            ColunaGradeValor(u"Versão"_s, 100)};
}

} // namespace

// AContexto is moved into FAPI, so the constructor's body must not use it.
TProdutoLoteForm::TProdutoLoteForm(QWidget *AOwner, THTTP *AHTTP,
                                   std::shared_ptr<ISessaoContextoAutenticado> AContexto)
    : TfrmCadastro<TProdutoLote>(AOwner)
    , FAPI(AHTTP, std::move(AContexto))
{
    setWindowTitle(Descritor().Titulo);
    TTextosCadastro textos;
    textos.TituloSingular = u"Lote"_s;
    textos.SelecioneRegistro = u"Selecione um lote."_s;
    textos.NaoEmEdicao = u"O lote não está em correção."_s;
    textos.Carregados = u"%d lote(s) carregado(s)."_s;
    textos.NenhumEncontrado = u"Nenhum lote encontrado."_s;
    textos.NomeRegistros = u"lotes"_s;
    DefinirTextos(textos);
    using C = TColunaCadastro<TProdutoLote>;
    // The product's code and the lot's are what a person looks for: both in the code colour.
    DefinirColunas(
        {C{{u"Produto"_s, 150, TTipoColunaCadastro::Codigo},
           [](const TProdutoLote &ALote) { return ALote.CodigoInternoProduto; },
           {}},
         C::TextoDe(u"Descrição"_s, 430, &TProdutoLote::DescricaoProduto),
         C{{u"Lote"_s, 190, TTipoColunaCadastro::Codigo},
           [](const TProdutoLote &ALote) { return ALote.Codigo; },
           {}},
         C{ColunaGradeValor(u"Fabricação"_s, 140),
           [](const TProdutoLote &ALote) { return ALote.FabricadoEm.ParaTextoFormatado(FormatSettings()); },
           {}},
         C{ColunaGradeValor(u"Validade"_s, 140),
           [](const TProdutoLote &ALote) { return ALote.ValidoAte.ParaTextoFormatado(FormatSettings()); },
           {}}},
        1);
}

// Static, so the page's key, title and right can be read without a form; the constructor takes its
// window title from here as well.
TDescritorPagina TProdutoLoteForm::Descritor()
{
    TDescritorPagina descritor{u"lotes-produto"_s, u"Lotes de Produtos"_s, u"PRODUTO_LOTE"_s};
    descritor.DireitoOperacoes = u"CORRIGIR"_s;
    return descritor;
}

void TProdutoLoteForm::CriarControles()
{
    TfrmCadastro::CriarControles();
    CriarFiltrosCadastro(u"Produto, código ou lote"_s,
                         u"Pesquise pelo produto, código interno ou lote e pressione F5."_s, 0, false);

    FSecaoDados = CriarSecaoEdicao(u"SecaoDados"_s, u"Dados do lote"_s, CAlturaSecaoLote);
    TPainelSuperficie *conteudo = FSecaoDados.Conteudo;
    lblProduto = Nomeado(new QLabel(u"Produto"_s, conteudo), "lblProduto");
    lblProduto->setGeometry(24, 8, 400, 20);
    edtProduto = NomeadoEm(new TCampoTexto(conteudo), "edtProduto", 24, 32, 800);
    edtProduto->setReadOnly(true);
    // With no focus the product is skipped by Tab and by clicks, and keyboard entry begins at the
    // lot code, the initial field set below.
    edtProduto->setFocusPolicy(Qt::NoFocus);

    // On the ruler: the code over five columns, each date over three and a half.
    lblCodigo = Nomeado(new QLabel(u"Código do lote"_s, conteudo), "lblCodigo");
    // This row spans the same 800 as the product above: 320 + 24 + 216 + 24 + 216. Each left edge
    // is the previous edge plus its width plus 24 (24, 368, 608), so widening one editor shifts
    // those after it.
    lblCodigo->setGeometry(24, 76, 320, 20);
    edtCodigo = NomeadoEm(new TCampoTexto(conteudo), "edtCodigo", 24, 100, 320);
    edtCodigo->DefinirLimiteDigitacao(60);
    lblFabricacao = Nomeado(new QLabel(u"Fabricação"_s, conteudo), "lblFabricacao");
    lblFabricacao->setGeometry(368, 76, 216, 20);
    edtFabricacao = NomeadoEm(new TCampoTexto(conteudo), "edtFabricacao", 368, 100, 216);
    // Ten characters hold the longest accepted form, DD/MM/AAAA; the expiry has the same limit.
    edtFabricacao->DefinirLimiteDigitacao(10);
    lblValidade = Nomeado(new QLabel(u"Validade"_s, conteudo), "lblValidade");
    lblValidade->setGeometry(608, 76, 216, 20);
    edtValidade = NomeadoEm(new TCampoTexto(conteudo), "edtValidade", 608, 100, 216);
    edtValidade->DefinirLimiteDigitacao(10);
    lblAjudaDatas = CriarTextoAjuda(conteudo, "lblAjudaDatas",
                                    u"Fabricação e validade aceitam AAAA, MM/AA, MM/AAAA ou DD/MM/AAAA."_s);
    lblAjudaDatas->setGeometry(24, 144, 800, 24);

    lblMotivo = Nomeado(new QLabel(u"Motivo da correção"_s, conteudo), "lblMotivo");
    lblMotivo->setGeometry(24, 176, 400, 20);
    memMotivo = Nomeado(new TCampoTextoLongo(conteudo), "memMotivo");
    memMotivo->setGeometry(24, 200, 800, 68);
    memMotivo->DefinirLimiteDigitacao(250);
    memMotivo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character into the reason.
    memMotivo->setTabChangesFocus(true);

    lblHistorico = Nomeado(new QLabel(u"Histórico de correções"_s, conteudo), "lblHistorico");
    lblHistorico->setGeometry(24, 284, 400, 20);
    grdHistorico = Nomeado(new QTableWidget(conteudo), "grdHistorico");
    grdHistorico->setGeometry(24, 308, 800, CAlturaSecaoLote - 316);
    PrepararGradeLinhas(grdHistorico, ColunasHistoricoLote());
    DefinirCampoInicial(edtCodigo);
}

void TProdutoLoteForm::AoCriar()
{
    TfrmCadastro::AoCriar();
    // Hiding these actions is the visible half of the rule; GravarRegistro, ExcluirRegistroRemoto
    // and PermiteExcluir refuse the same operations in code.
    OcultarAcao(acNovo);
    OcultarAcao(acExcluir);
    btnEditar->setText(u"Corrigir"_s);
    btnSalvar->setText(u"Confirmar correção"_s);
    btnSalvar->setMinimumWidth(130);
    CriarRegua(PainelFiltros());
    // The history's seven columns need more than the design strip: the section takes the page's width.
    EstenderSecaoALarguraDaPagina(FSecaoDados);
}

void TProdutoLoteForm::AoFicarPronto()
{
    TfrmCadastro::AoFicarPronto();
    // Takes the same column list that PrepararGradeLinhas received in CriarControles, so the
    // adjustment and the grid agree on count and order.
    ConfigurarAjusteColunasCadastro(grdHistorico, ColunasHistoricoLote(), CColunaMotivoHistorico);
    AplicarAzulDeAcaoGrade(grdHistorico, {});
}

void TProdutoLoteForm::ConfigurarValidacao()
{
    TfrmCadastro::ConfigurarValidacao();
    // Binds one rule to the editor that shows its message. The test passes when Quebra is false,
    // and it reads every editor afresh on each run, so a rule may depend on a field other than its
    // own.
    const auto regra = [this](QWidget *AControle, TRegraCorrecaoLote ARegra) {
        Validacao()->Regra(AControle, MensagemRegraCorrecaoLote(ARegra),
                           [this, ARegra] { return !Quebra(ARegra); });
    };
    regra(edtCodigo, TRegraCorrecaoLote::Codigo);
    regra(edtFabricacao, TRegraCorrecaoLote::Fabricacao);
    regra(edtValidade, TRegraCorrecaoLote::Validade);
    // The expiry carries two rules, but they cannot fail together: the order is compared only when
    // both dates are readable and present, and in that case the first rule holds.
    regra(edtValidade, TRegraCorrecaoLote::OrdemDatas);
    regra(memMotivo, TRegraCorrecaoLote::Motivo);
}

TCorrecaoLoteTexto TProdutoLoteForm::TextoDigitado() const
{
    return {edtCodigo->text(), edtFabricacao->text(), edtValidade->text(), memMotivo->Texto()};
}

bool TProdutoLoteForm::Quebra(TRegraCorrecaoLote ARegra) const
{
    // Without a current record the expiry counts as optional; the pointer is tested before it is
    // read.
    const bool controlaValidade = RegistroAtual() && RegistroAtual()->ControlaValidade;
    return ConferirCorrecaoLote(TextoDigitado(), controlaValidade, FormatSettings()).contains(ARegra);
}

void TProdutoLoteForm::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    // The product stays read-only even while the rest is open for editing, because a correction
    // carries only code, dates, reason and version.
    edtProduto->setReadOnly(true);
    edtCodigo->setReadOnly(ASomenteLeitura);
    edtFabricacao->setReadOnly(ASomenteLeitura);
    edtValidade->setReadOnly(ASomenteLeitura);
    memMotivo->setReadOnly(ASomenteLeitura);
    TfrmCadastro::AplicarSomenteLeitura(ASomenteLeitura);
}

void TProdutoLoteForm::PrepararEdicao()
{
    TfrmCadastro::PrepararEdicao();
    // Each correction gives its own reason.
    memMotivo->clear();
}

QList<TProdutoLote> TProdutoLoteForm::ListarRegistros(bool &ATemProximaPagina)
{
    const TProdutoLotePagina pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), TextoPesquisa());
    // The caller learns through this reference whether another page follows; the returned list
    // holds only the current page.
    ATemProximaPagina = pagina.TemProximaPagina;
    return pagina.Lotes;
}

TProdutoLote TProdutoLoteForm::GravarRegistro(bool AInclusao)
{
    if (AInclusao)
        throw EInvalidOpException(u"Lotes não são criados nesta página."_s);
    // The texts are parsed again here, not kept from validation, and VersaoLida() sends along the
    // version the user was looking at. The result is the lot as the server answers it, with its
    // new history entry, not an echo of the editors.
    return FAPI.Corrigir(IdAtual(), LerCorrecaoLote(TextoDigitado(), VersaoLida(), FormatSettings()));
}

void TProdutoLoteForm::ExcluirRegistroRemoto(qint64 AId)
{
    Q_UNUSED(AId);
    throw EInvalidOpException(u"Lotes não são excluídos nesta página."_s);
}

void TProdutoLoteForm::MostrarRegistro(const TProdutoLote &ALote)
{
    edtProduto->setText(TextoProdutoLote(ALote));
    edtCodigo->setText(ALote.Codigo);
    edtFabricacao->setText(ALote.FabricadoEm.ParaTextoFormatado(FormatSettings()));
    edtValidade->setText(ALote.ValidoAte.ParaTextoFormatado(FormatSettings()));
    // A lot has no reason of its own. Earlier reasons appear in the history rows, and this editor
    // only holds the one for the next correction.
    memMotivo->clear();
    PreencherHistorico(ALote);
}

// Rows keep the order of ALote.Correcoes, with no sorting here. A lot never corrected passes an
// empty list to the grid.
void TProdutoLoteForm::PreencherHistorico(const TProdutoLote &ALote)
{
    QList<QStringList> linhas;
    for (const TProdutoLoteCorrecao &correcao : ALote.Correcoes)
        linhas.append(LinhaHistoricoLote(correcao, FormatSettings()));
    PreencherGradeLinhas(grdHistorico, linhas, -1);
}

QString TProdutoLoteForm::DescricaoRegistro(const TProdutoLote &ALote) const
{
    return ALote.DescricaoProduto + u" · "_s + ALote.Codigo;
}

// Answers false for every lot, whatever its state or the user's rights.
bool TProdutoLoteForm::PermiteExcluir(const TProdutoLote &ALote) const
{
    Q_UNUSED(ALote);
    return false;
}
