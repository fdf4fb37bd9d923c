/*
 * Drives a record page in which a grid of query results leads to an edit area built from sections.
 * Derived pages hand over columns, texts, filters and sections; creation styles the sections and
 * starts watching the scroll area, and the ready step then styles the grid and connects its
 * selection. Much of the refreshing does nothing until Pronto() answers true, so set-up calls may
 * come early. From then on FEstadoCrud and FIdAtual, shared with the base page, decide which
 * record an action targets, which buttons are enabled and what the identification says. Two small
 * watcher objects, owned by the widgets they serve, make room for wrapped text.
 */
#include "framework/ui/form_base_cadastro.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_linhas.h"
#include "framework/ui/secao_recolhivel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The least space kept at each side of a section, wide ones included: a 1000 pixel viewport leaves
// at most 968 for content.
constexpr int MargemAreaEdicao = 16;

// The strip's help line wraps at whatever width the ruler gives it; a line that grows past the strip (a
// narrower page, a wider font) makes the query card's top as much taller, so no line is cut.
class TAcomodacaoAjudaFiltros final : public QObject
{
public:
    // A child of the strip, which holds the label: the label's own children are measured by other watchers.
    TAcomodacaoAjudaFiltros(QLabel *AAjuda, QWidget *AFiltros, QWidget *ATopo)
        : QObject(AFiltros)
        , FAjuda(AAjuda)
        , FFiltros(AFiltros)
        , FTopo(ATopo)
    {
        AAjuda->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override
    {
        // A move counts as much as a resize, because the overflow is measured from the label's
        // bottom edge, not from its height alone.
        if (AObjeto == FAjuda && (AEvento->type() == QEvent::Resize || AEvento->type() == QEvent::Move))
            Acomodar();
        return false;
    }

private:
    void Acomodar()
    {
        // QRect's bottom() is the last row inside, hence the + 1. A label at y 86 wrapped to 40
        // pixels ends at 126; in a strip 108 high the excess is 18, and the card's top grows by
        // 18.
        const int excesso = FAjuda->geometry().bottom() + 1 - FFiltros->height();
        // A strip with no height yet would count the whole label as excess. setFixedHeight also
        // sets the minimum, so a later excess adds to the height already reached; the top is not
        // lowered again here.
        if (excesso > 0 && FFiltros->height() > 0)
            FTopo->setFixedHeight(FTopo->minimumHeight() + excesso);
    }

    QLabel *FAjuda;
    QWidget *FFiltros;
    QWidget *FTopo;
};

} // namespace

TfrmBaseCadastro::TfrmBaseCadastro(QWidget *AOwner)
    : TfrmBaseCrud(AOwner)
{}

TfrmBaseCadastro::~TfrmBaseCadastro()
{
    // The viewport belongs to the base page's widgets and can outlive this class's section lists,
    // so it is detached before they go.
    if (sbxEdicao && sbxEdicao->viewport())
        sbxEdicao->viewport()->removeEventFilter(this);
}

// Keeps the section in FSecoes, which AoCriar and AoFicarPronto style and CentralizarSecoes
// positions. A section created after AoCriar's loop misses the title styling done there.
TSecaoEdicao TfrmBaseCadastro::CriarSecaoEdicao(const QString &ANome, const QString &ATitulo,
                                                int AAlturaConteudo, int ALarguraDesenho)
{
    const TSecaoEdicao secao =
        MontarSecaoEdicao(AreaEdicao(), ANome, ATitulo, AAlturaConteudo, ALarguraDesenho);
    AdicionarSecaoEdicao(secao.Secao);
    FSecoes.append(secao);
    return secao;
}

void TfrmBaseCadastro::AoCriar()
{
    TfrmBaseCrud::AoCriar();
    LimparEditores();
    DefinirSomenteLeitura(true);
    QList<TPainelSuperficie *> paineis;
    for (const TSecaoEdicao &secao : std::as_const(FSecoes)) {
        paineis.append(secao.Secao);
        AplicarVisualTituloSecao(secao.Titulo, secao.Linha);
    }
    AplicarVisualSecoes(sbxEdicao, paineis);
    // The record's identification sits in the header of the first section created, so creation
    // order matters. A page without sections skips it.
    if (!FSecoes.isEmpty())
        PosicionarIdentificacao(FSecoes.first().Cabecalho);
    sbxEdicao->viewport()->installEventFilter(this);
}

// Visual set-up that needs the finished page. CentralizarSecoes and SelecionarLinha return early
// while Pronto() is false, so what earlier calls skipped is repeated at the end.
void TfrmBaseCadastro::AoFicarPronto()
{
    TfrmBaseCrud::AoFicarPronto();
    // Without a name for its records, the page uses its title in lower case: "Clientes" gives
    // "clientes".
    ConfigurarVisualConsulta(windowTitle(), FTextos.NomeRegistros.isEmpty() ? windowTitle().toLower()
                                                                            : FTextos.NomeRegistros);
    AplicarAzulDeAcaoGrade(grdResultados, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        ConfigurarCelula(AColuna, ALinha, AVisual);
    });
    AjustarGrade();
    // Qt reports row -1 when no cell is current; SelecionarLinha passes the row through
    // LinhaValida before reading any text from it.
    connect(grdResultados, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int, int) { SelecionarLinha(ALinha); });
    AplicarVisualAreaEdicao(sbxEdicao, FSecoes);
    pnlEspacadorRodape->DefinirCor(CorPaleta(0));
    AplicarAzulDeAcao();
    CentralizarSecoes();
    AtualizarAcoes();
}

bool TfrmBaseCadastro::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    // The viewport is watched rather than the page, since a vertical scroll bar can change its
    // width while the page keeps its own. The event still goes on to the base.
    if (AEvento->type() == QEvent::Resize && sbxEdicao && AObjeto == sbxEdicao->viewport())
        CentralizarSecoes();
    return TfrmBaseCrud::eventFilter(AObjeto, AEvento);
}

void TfrmBaseCadastro::DefinirLarguraMaximaSecoes(int ALargura)
{
    FLarguraMaximaSecoes = ALargura;
    CentralizarSecoes();
}

// Call it once for a section, after its controls are at their design places: each call makes a
// ruler, which takes its columns from the panel as it stands. The section then ignores
// FLarguraMaximaSecoes.
void TfrmBaseCadastro::EstenderSecaoALarguraDaPagina(const TSecaoEdicao &ASecao)
{
    FSecoesLargas.append(ASecao.Secao);
    CriarRegua(ASecao.Conteudo);
    CentralizarSecoes();
}

// Centres by changing only the left and right contents margins; the section itself still spans the
// viewport. With a viewport of 1001 and a maximum of 900, the content gets 900 and the margins are
// 50 and 51.
void TfrmBaseCadastro::CentralizarSecoes()
{
    if (!Pronto() || !sbxEdicao)
        return;
    const int cliente = sbxEdicao->viewport()->width();
    for (const TSecaoEdicao &secao : std::as_const(FSecoes)) {
        const int maxima = FSecoesLargas.contains(secao.Secao) ? cliente : FLarguraMaximaSecoes;
        // A wide section starts from the full viewport and still loses the two side margins. Below
        // 32 pixels the subtraction turns negative, and the content stops at 0.
        const int conteudo = std::max(0, std::min(maxima, cliente - 2 * MargemAreaEdicao));
        const int esquerda = (cliente - conteudo) / 2;
        QMargins margens = secao.Secao->contentsMargins();
        margens.setLeft(esquerda);
        // The right margin takes the remainder, so an odd pixel is not lost in the halving above.
        margens.setRight(cliente - conteudo - esquerda);
        if (margens != secao.Secao->contentsMargins())
            secao.Secao->setContentsMargins(margens);
    }
}

// May be called before the grid exists: the columns are then only stored, and ConfigurarGrade
// reads them when it runs.
void TfrmBaseCadastro::DefinirColunasGrade(const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal)
{
    FColunas = AColunas;
    FColunaPrincipal = AColunaPrincipal;
    if (grdResultados)
        ConfigurarGrade();
}

void TfrmBaseCadastro::DefinirTextos(const TTextosCadastro &ATextos)
{
    FTextos = ATextos;
    AtualizarIdentificacao();
}

void TfrmBaseCadastro::ConfigurarGrade()
{
    TfrmBaseCrud::ConfigurarGrade();
    // The count must come first, because Qt ignores header labels and widths for columns the table
    // does not have.
    grdResultados->setColumnCount(static_cast<int>(FColunas.size()));
    QStringList titulos;
    for (const TColunaGradeCadastro &coluna : std::as_const(FColunas))
        titulos.append(coluna.Titulo);
    grdResultados->setHorizontalHeaderLabels(titulos);
    for (int coluna = 0; coluna < FColunas.size(); ++coluna)
        grdResultados->setColumnWidth(coluna, FColunas.at(coluna).Largura);
    AjustarGrade();
}

void TfrmBaseCadastro::AjustarGrade()
{
    ConfigurarAjusteColunasCadastro(grdResultados, FColunas, FColunaPrincipal);
}

void TfrmBaseCadastro::ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const
{
    if (AColuna < 0 || AColuna >= FColunas.size())
        return;
    const bool valida = LinhaValida(ALinha);
    // MarcacaoDaCelula is asked only about a valid row, thanks to the short circuit. The text is
    // passed as a function and read when that is called; an invalid row or a cell without an item
    // gives an empty string.
    AplicarVisualColunaCadastro(FColunas.at(AColuna), valida, valida && MarcacaoDaCelula(AColuna, ALinha),
                                AVisual, [this, valida, AColuna, ALinha] {
                                    const QTableWidgetItem *item =
                                        valida ? grdResultados->item(ALinha, AColuna) : nullptr;
                                    return item ? item->text() : QString();
                                });
}

void TfrmBaseCadastro::FocarCampoInicial()
{
    // Qt would remember a focus request on a hidden field and honour it later, so a field that
    // cannot take the focus now is left alone.
    if (FCampoInicial && FCampoInicial->isVisible() && FCampoInicial->isEnabled() &&
        FCampoInicial->focusPolicy() != Qt::NoFocus)
        FCampoInicial->setFocus();
}

void TfrmBaseCadastro::AtualizarAcoes()
{
    SelecionarLinha(grdResultados->currentRow());
}

void TfrmBaseCadastro::SelecionarLinha(int ALinha)
{
    // The base version is named explicitly: this class's AtualizarAcoes calls SelecionarLinha, and
    // an unqualified call would recurse without end.
    TfrmBaseCrud::AtualizarAcoes();
    if (!Pronto())
        return;
    if (FEstadoCrud == ecNavegando || FEstadoCrud == ecVisualizando) {
        // The page can only withdraw a permission: a button the base left disabled stays so,
        // whatever AlvoPermiteEditar answers.
        btnEditar->setEnabled(btnEditar->isEnabled() && AlvoPermiteEditar());
        btnExcluir->setEnabled(btnExcluir->isEnabled() && AlvoPermiteExcluir());
    }
    // While a record is being viewed the target is FIdAtual, so having no grid row must not
    // disable its buttons. The summary and the row test below belong to browsing alone.
    if (FEstadoCrud != ecNavegando)
        return;
    const bool valida = LinhaValida(ALinha);
    AtualizarResumoConsulta(QuantidadeRegistros(), valida ? TextoSelecao(ALinha) : FTextos.NenhumSelecionado);
    if (!valida) {
        btnEditar->setEnabled(false);
        btnExcluir->setEnabled(false);
    }
}

QString TfrmBaseCadastro::TextoSelecao(int ALinha) const
{
    // Nothing is inserted between the two parts, so the Selecionado text must bring its own
    // separator.
    return FTextos.Selecionado + DescricaoDaLinha(ALinha);
}

QString TfrmBaseCadastro::IdentificacaoDoRegistro() const
{
    // With "Cliente" as the singular title and FIdAtual 42 this reads "Cliente nº 42".
    return Formatar(QStringLiteral("%s nº %d"), FTextos.TituloSingular, FIdAtual);
}

void TfrmBaseCadastro::AtualizarIdentificacao()
{
    if (!Pronto())
        return;
    // Inclusion is tested first, whatever FIdAtual holds. With no inclusion and no id, the
    // identification already shown stays.
    if (FEstadoCrud == ecIncluindo)
        DefinirIdentificacao(FTextos.NovoRegistro);
    else if (FIdAtual > 0)
        DefinirIdentificacao(IdentificacaoDoRegistro());
}

void TfrmBaseCadastro::AposMudarEstado()
{
    TfrmBaseCrud::AposMudarEstado();
    if (!Pronto() || FEstadoCrud == ecNavegando)
        return;
    AplicarVisualRodape();
    AtualizarIdentificacao();
    AtualizarVisualCampos(AreaEdicao());
    CentralizarSecoes();
}

TBotao *TfrmBaseCadastro::BotaoPrincipalRodape() const
{
    // Outside inclusion and editing there is nothing to save, and the footer is styled without a
    // main button.
    return FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando ? btnSalvar : nullptr;
}

void TfrmBaseCadastro::AplicarVisualRodape()
{
    if (!Pronto() || FEstadoCrud == ecNavegando)
        return;
    // The footer is restyled with its layout held still, so the buttons do not jump while it changes.
    QLayout *layoutRodape = pnlRodapeCrud->layout();
    if (layoutRodape)
        layoutRodape->setEnabled(false);
    AplicarVisualBarraAcoes(pnlRodapeCrud, BotaoPrincipalRodape(), BotoesPerigoRodape());
    if (layoutRodape) {
        // Enabling comes before activate(), which does nothing on a disabled layout; activating
        // here places the buttons at once instead of on a later event.
        layoutRodape->setEnabled(true);
        layoutRodape->activate();
    }
}

QList<TBotao *> TfrmBaseCadastro::BotoesPerigoRodape() const
{
    return {btnExcluir};
}

QString TfrmBaseCadastro::PerguntaExclusao(qint64 AId, const QString &ANome) const
{
    // Trim serves only the test; a name with text is shown as given. A blank name with id 42
    // becomes "Código 42". ConfirmarExclusao needs one text placeholder.
    const QString nome = Trim(ANome).isEmpty() ? QStringLiteral("Código ") + QString::number(AId) : ANome;
    return Formatar(FTextos.ConfirmarExclusao, nome);
}

void TfrmBaseCadastro::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    TfrmBaseCrud::AplicarSomenteLeitura(ASomenteLeitura);
    if (Pronto())
        AtualizarVisualCampos(AreaEdicao());
}

// The record on screen wins over the grid's current row. Otherwise a valid row is required, and
// without one the exception carries the message for the user; AAbrir picks the opening text,
// falling back to SelecioneRegistro when that is empty.
qint64 TfrmBaseCadastro::IdAlvo(bool AAbrir) const
{
    if (FEstadoCrud == ecVisualizando && FIdAtual > 0)
        return FIdAtual;
    const int linha = grdResultados->currentRow();
    if (!LinhaValida(linha))
        throw EInvalidOpException(AAbrir && !FTextos.SelecioneParaAbrir.isEmpty()
                                      ? FTextos.SelecioneParaAbrir
                                      : FTextos.SelecioneRegistro);
    return IdDaLinha(linha);
}

// A refusal reason ends the deletion before any question is asked. If AExcluir throws, nothing
// after it runs, so the page keeps its record, its state and its list.
void TfrmBaseCadastro::ExcluirComConfirmacao(qint64 AId, const QString &ANome, const QString &AMotivoRecusa,
                                             const std::function<void()> &AExcluir)
{
    if (!AMotivoRecusa.isEmpty()) {
        MostrarAviso(this, AMotivoRecusa);
        return;
    }
    if (!Confirmar(this, PerguntaExclusao(AId, ANome)))
        return;
    {
        // The inner block ends processamento before the new search and the final message.
        const TProcessamento processamento(*this);
        AExcluir();
    }
    // Cleared before the state changes, so nothing that reacts to the change takes the deleted id
    // for the current record.
    FIdAtual = 0;
    // The search below reads the list: not twice.
    FListaDesatualizada = false;
    MudarEstado(ecNavegando);
    btnPesquisarClick();
    if (!FTextos.Excluido.isEmpty())
        MostrarInformacao(this, FTextos.Excluido);
}

const TFiltrosCadastro &TfrmBaseCadastro::CriarFiltrosCadastro(const QString &ARotuloPesquisa,
                                                               const QString &ATextoStatus,
                                                               int AMaximoPesquisa, bool ASituacao,
                                                               const QStringList &AItensSituacao)
{
    TPainelSuperficie *painel = PainelFiltros();
    // The design size for the coordinates below: 24 at each side of an 800 wide row.
    painel->resize(848, 108);
    FFiltros.lblPesquisa = Nomeado(new QLabel(ARotuloPesquisa, painel), "lblPesquisa");
    FFiltros.lblPesquisa->setGeometry(24, 16, 400, 20);
    FFiltros.edtPesquisa = Nomeado(new TCampoTexto(painel), "edtPesquisa");
    // With the situation list the row is split: 24 + 525 ends at 549, a gap of 24 leads to the
    // list at 573, and 573 + 251 ends at 824, where the 800 wide field would end.
    FFiltros.edtPesquisa->setGeometry(24, 41, ASituacao ? 525 : 800, 40);
    if (AMaximoPesquisa > 0)
        FFiltros.edtPesquisa->DefinirLimiteDigitacao(AMaximoPesquisa);
    if (ASituacao)
        CriarFiltroSituacao(painel, AItensSituacao);
    FFiltros.lblStatusConsulta = Nomeado(new QLabel(ATextoStatus, painel), "lblStatusConsulta");
    FFiltros.lblStatusConsulta->setGeometry(24, 86, 800, 20);
    FFiltros.lblStatusConsulta->setWordWrap(true);
    // Not a leak: the strip owns the watcher, which lives as long as it does.
    new TAcomodacaoAjudaFiltros(FFiltros.lblStatusConsulta, painel, pnlTopoConsulta);
    QPalette paleta = FFiltros.lblStatusConsulta->palette();
    paleta.setColor(QPalette::WindowText, CorTextoCinza());
    FFiltros.lblStatusConsulta->setPalette(paleta);
    return FFiltros;
}

QString TfrmBaseCadastro::TextoPesquisa() const
{
    return FFiltros.edtPesquisa ? FFiltros.edtPesquisa->text() : QString();
}

QLabel *TfrmBaseCadastro::CriarTextoAjuda(QWidget *APai, const char *ANome, const QString &ATexto)
{
    QLabel *rotulo = Nomeado(new QLabel(ATexto, APai), ANome);
    rotulo->setWordWrap(true);
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, CorTextoCinza());
    rotulo->setPalette(paleta);
    return rotulo;
}

TfrmBaseCadastro::TSecaoItensDocumento TfrmBaseCadastro::CriarSecaoItensDocumento(
    const QString &ATitulo, int AAltura, const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal,
    const QStringList &ADicas, const char *ANomeAjuda, const QString &AAjuda, int AAlturaAjuda)
{
    // The grid ends 6 above the help, which ends 10 above the section's foot.
    constexpr int margemRodape = 10;
    constexpr int espaco = 6;
    TSecaoItensDocumento itens;
    itens.Secao = CriarSecaoEdicao(QStringLiteral("SecaoItens"), ATitulo, AAltura);
    itens.Linhas =
        new TSecaoLinhas(itens.Secao, QStringLiteral("Itens"), AColunas, AColunaPrincipal, ADicas, this);
    // With a height of 300 and a help of 20, the help starts at 270 and ends at 290. The grid,
    // from 8, is 256 high and ends at 264.
    const int topoAjuda = AAltura - margemRodape - AAlturaAjuda;
    if (QTableWidget *grade = itens.Linhas->Grade())
        grade->setGeometry(24, 8, 800, topoAjuda - espaco - 8);
    itens.Ajuda = CriarTextoAjuda(itens.Secao.Conteudo, ANomeAjuda, AAjuda);
    itens.Ajuda->setGeometry(24, topoAjuda, 800, AAlturaAjuda);
    // Comes last because the ruler made there needs the grid and the help already in place.
    EstenderSecaoALarguraDaPagina(itens.Secao);
    return itens;
}

namespace {

TCampoTextoLongo *MemoDaSecao(const TSecaoEdicao &ASecao, const char *ANome)
{
    // Qt accepts one layout per widget, so a section's content can take a single memo made this
    // way.
    auto *leiaute = new QVBoxLayout(ASecao.Conteudo);
    leiaute->setContentsMargins(16, 8, 16, 8);
    auto *memo = Nomeado(new TCampoTextoLongo(ASecao.Conteudo), ANome);
    leiaute->addWidget(memo);
    return memo;
}

} // namespace

namespace {

// Keeps a history's section as tall as its lines at the memo's width, never below its design: a reversal's
// reason, the last line, read cut in the designed height, and a record viewed neither scrolls nor hints it.
class TAlturaHistorico final : public QObject
{
public:
    // The content's height at this moment becomes the floor, so the section must still have its
    // design height.
    TAlturaHistorico(TCampoTextoLongo *AMemo, const TSecaoEdicao &ASecao)
        : QObject(AMemo)
        , FMemo(AMemo)
        , FConteudo(ASecao.Conteudo)
        , FSecao(ASecao.Secao)
        , FAlturaDesenho(ASecao.Conteudo->height())
    {
        // The memo tells its scroll range once it laid its text out, for a new text or a new width.
        connect(AMemo->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TAlturaHistorico::Ajustar);
    }

    void Ajustar()
    {
        const auto *leiaute = qobject_cast<QPlainTextDocumentLayout *>(FMemo->document()->documentLayout());
        if (!leiaute || !FConteudo)
            return;
        qreal linhas = 0;
        for (QTextBlock bloco = FMemo->document()->begin(); bloco.isValid(); bloco = bloco.next())
            linhas += leiaute->blockBoundingRect(bloco).height();
        // Lines of 180.5 plus two document margins of 4 round up to 189; a memo 100 high with a
        // viewport of 98 adds 2 for its frame, giving 191.
        const int memo = int(std::ceil(linhas + 2 * FMemo->document()->documentMargin())) + FMemo->height() -
                         FMemo->viewport()->height();
        // Whatever surrounds the memo is kept: a content of 116 around a memo of 100 becomes 207
        // for a memo of 191. Shorter text brings it back down, to the design height at the least.
        const int altura = std::max(FAlturaDesenho, FConteudo->height() - FMemo->height() + memo);
        const int diferenca = altura - FConteudo->height();
        // The new height can change the scroll range and call this again; a zero difference ends
        // the cycle.
        if (diferenca == 0)
            return;
        FConteudo->setFixedHeight(altura);
        // Only a section with a fixed height needs the same difference added; one with a free
        // height is left to its layout.
        if (FSecao && FSecao->minimumHeight() == FSecao->maximumHeight())
            FSecao->setFixedHeight(FSecao->height() + diferenca);
    }

private:
    TCampoTextoLongo *FMemo;
    QPointer<QWidget> FConteudo;
    QPointer<QWidget> FSecao;
    int FAlturaDesenho;
};

} // namespace

TCampoTextoLongo *TfrmBaseCadastro::CriarMemoAuditoria(const TSecaoEdicao &ASecao)
{
    TCampoTextoLongo *memo = MemoDaSecao(ASecao, "memAuditoria");
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the viewport's width, and so the wrapping, from changing
    // when the text outgrows the memo.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFocusPolicy(Qt::NoFocus);
    AcompanharLinhasDoHistorico(memo, ASecao);
    return memo;
}

void AcompanharLinhasDoHistorico(TCampoTextoLongo *AMemo, const TSecaoEdicao &ASecao)
{
    new TAlturaHistorico(AMemo, ASecao);
}

TCampoTextoLongo *TfrmBaseCadastro::CriarMemoObservacao(const TSecaoEdicao &ASecao, int ALimite)
{
    TCampoTextoLongo *memo = MemoDaSecao(ASecao, "memObservacao");
    memo->DefinirLimiteDigitacao(ALimite);
    // Tab leaves the memo for the next field instead of being typed into the text.
    memo->setTabChangesFocus(true);
    return memo;
}

bool TfrmBaseCadastro::SomenteAtivosNaConsulta() const
{
    return FFiltros.cmbSituacao && FFiltros.cmbSituacao->currentIndex() == 1;
}

bool TfrmBaseCadastro::SomenteInativosNaConsulta() const
{
    return FFiltros.cmbSituacao && FFiltros.cmbSituacao->currentIndex() == 2;
}

void TfrmBaseCadastro::AtualizarStatusConsulta(int AQuantidade)
{
    // A page that set neither loaded text keeps the line it gave when the filters were created.
    if (!FFiltros.lblStatusConsulta || (FTextos.Carregados.isEmpty() && FTextos.CarregadosNaPagina.isEmpty()))
        return;
    // The page text wins over the plain one and takes the count first, then the page number.
    if (AQuantidade <= 0)
        FFiltros.lblStatusConsulta->setText(FTextos.NenhumEncontrado);
    else if (!FTextos.CarregadosNaPagina.isEmpty())
        FFiltros.lblStatusConsulta->setText(Formatar(FTextos.CarregadosNaPagina, AQuantidade, PaginaAtual()));
    else
        FFiltros.lblStatusConsulta->setText(Formatar(FTextos.Carregados, AQuantidade));
}

int TfrmBaseCadastro::IndiceSituacaoConsulta() const
{
    // A list with nothing selected has index -1; that and a page without the list both answer 0,
    // the first choice.
    return FFiltros.cmbSituacao ? std::max(0, FFiltros.cmbSituacao->currentIndex()) : 0;
}

void TfrmBaseCadastro::CriarFiltroSituacao(TPainelSuperficie *APainel, const QStringList &AItens)
{
    FFiltros.lblSituacao = Nomeado(new QLabel(QStringLiteral("Situação"), APainel), "lblSituacao");
    FFiltros.lblSituacao->setGeometry(573, 16, 200, 20);
    FFiltros.cmbSituacao = Nomeado(new TCampoLista(APainel), "cmbSituacao");
    // Items given by a page must keep this order, since SomenteAtivosNaConsulta tests index 1 and
    // SomenteInativosNaConsulta index 2.
    FFiltros.cmbSituacao->addItems(
        !AItens.isEmpty()
            ? AItens
            : QStringList{QStringLiteral("Todas"), QStringLiteral("Ativas"), QStringLiteral("Inativas")});
    FFiltros.cmbSituacao->setCurrentIndex(0);
    FFiltros.cmbSituacao->setGeometry(573, 41, 251, 40);
}
