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
#include "framework/ui/secao_recolhivel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int MargemAreaEdicao = 16;

} // namespace

TfrmBaseCadastro::TfrmBaseCadastro(QWidget *AOwner)
    : TfrmBaseCrud(AOwner)
{}

TfrmBaseCadastro::~TfrmBaseCadastro()
{
    if (sbxEdicao && sbxEdicao->viewport())
        sbxEdicao->viewport()->removeEventFilter(this);
}

TSecaoCadastro TfrmBaseCadastro::CriarSecaoEdicao(const QString &ANome, const QString &ATitulo,
                                                  int AAlturaConteudo, int ALarguraDesenho)
{
    const auto nomear = [&ANome](QWidget *AControle, const char *APrefixo, const char *ASufixo) {
        AControle->setObjectName(QLatin1String(APrefixo) + ANome + QLatin1String(ASufixo));
    };
    TSecaoCadastro secao;
    secao.Secao = new TPainelSuperficie(AreaEdicao());
    nomear(secao.Secao, "pnl", "");
    // Its width is set by the centring, not by what it contains.
    secao.Secao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layoutSecao = new QVBoxLayout(secao.Secao);
    layoutSecao->setContentsMargins(0, 0, 0, 0);
    layoutSecao->setSpacing(0);

    secao.Cabecalho = new TPainelSuperficie(secao.Secao);
    nomear(secao.Cabecalho, "pnl", "Cabecalho");
    secao.Cabecalho->setFixedHeight(40);
    auto *layoutCabecalho = new QHBoxLayout(secao.Cabecalho);
    layoutCabecalho->setContentsMargins(8, 0, 8, 0);
    layoutCabecalho->setSpacing(0);
    secao.Titulo = new QLabel(ATitulo, secao.Cabecalho);
    nomear(secao.Titulo, "lbl", "Titulo");
    layoutCabecalho->addWidget(secao.Titulo);
    layoutCabecalho->addStretch(1);

    secao.Linha = new TForma(secao.Secao);
    nomear(secao.Linha, "shp", "Linha");
    secao.Linha->setFixedHeight(1);
    secao.Conteudo = new TPainelSuperficie(secao.Secao);
    nomear(secao.Conteudo, "pnl", "Conteudo");
    secao.Conteudo->setFixedHeight(AAlturaConteudo);
    secao.Conteudo->resize(ALarguraDesenho, AAlturaConteudo);
    layoutSecao->addWidget(secao.Cabecalho);
    layoutSecao->addWidget(secao.Linha);
    layoutSecao->addWidget(secao.Conteudo);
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
    for (const TSecaoCadastro &secao : std::as_const(FSecoes)) {
        paineis.append(secao.Secao);
        AplicarVisualTituloSecao(secao.Titulo, secao.Linha);
    }
    AplicarVisualSecoes(sbxEdicao, paineis);
    if (!FSecoes.isEmpty())
        PosicionarIdentificacao(FSecoes.first().Cabecalho);
    sbxEdicao->viewport()->installEventFilter(this);
}

void TfrmBaseCadastro::AoFicarPronto()
{
    TfrmBaseCrud::AoFicarPronto();
    ConfigurarVisualConsulta(windowTitle(), windowTitle().toLower());
    AplicarAzulDeAcaoGrade(grdResultados, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        ConfigurarCelula(AColuna, ALinha, AVisual);
    });
    AjustarGrade();
    connect(grdResultados, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int, int) { SelecionarLinha(ALinha); });
    QList<TPainelSuperficie *> paineis;
    QList<QLabel *> titulos;
    QList<TForma *> linhas;
    for (const TSecaoCadastro &secao : std::as_const(FSecoes)) {
        paineis.append(secao.Secao);
        titulos.append(secao.Titulo);
        linhas.append(secao.Linha);
    }
    AplicarVisualAreaEdicao(sbxEdicao, paineis, titulos, linhas);
    pnlEspacadorRodape->DefinirCor(CorPaleta(0));
    AplicarAzulDeAcao();
    CentralizarSecoes();
    AtualizarAcoes();
}

bool TfrmBaseCadastro::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AEvento->type() == QEvent::Resize && sbxEdicao && AObjeto == sbxEdicao->viewport())
        CentralizarSecoes();
    return TfrmBaseCrud::eventFilter(AObjeto, AEvento);
}

void TfrmBaseCadastro::DefinirLarguraMaximaSecoes(int ALargura)
{
    FLarguraMaximaSecoes = ALargura;
    CentralizarSecoes();
}

void TfrmBaseCadastro::CentralizarSecoes()
{
    if (!Pronto() || !sbxEdicao)
        return;
    const int cliente = sbxEdicao->viewport()->width();
    const int conteudo = std::max(0, std::min(FLarguraMaximaSecoes, cliente - 2 * MargemAreaEdicao));
    const int esquerda = (cliente - conteudo) / 2;
    for (const TSecaoCadastro &secao : std::as_const(FSecoes)) {
        QMargins margens = secao.Secao->contentsMargins();
        margens.setLeft(esquerda);
        margens.setRight(cliente - conteudo - esquerda);
        if (margens != secao.Secao->contentsMargins())
            secao.Secao->setContentsMargins(margens);
    }
}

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
    grdResultados->setColumnCount(static_cast<int>(FColunas.size()));
    QStringList titulos;
    for (const TColunaGradeCadastro &coluna : std::as_const(FColunas))
        titulos.append(coluna.Titulo);
    grdResultados->setHorizontalHeaderLabels(titulos);
    for (int coluna = 0; coluna < FColunas.size(); ++coluna)
        grdResultados->setColumnWidth(coluna, FColunas.at(coluna).Largura);
    AjustarGrade();
}

void SepararColunasPorAlinhamento(const QList<TColunaGradeCadastro> &AColunas, QList<int> &ADireita,
                                  QList<int> &ACentralizadas)
{
    for (int coluna = 0; coluna < AColunas.size(); ++coluna) {
        const TColunaGradeCadastro &definicao = AColunas.at(coluna);
        if (definicao.Tipo == TTipoColunaCadastro::Selo || definicao.Alinhamento == Qt::AlignHCenter)
            ACentralizadas.append(coluna);
        else if (definicao.Alinhamento == Qt::AlignRight)
            ADireita.append(coluna);
    }
}

void TfrmBaseCadastro::AjustarGrade()
{
    QList<int> aDireita;
    QList<int> centralizadas;
    SepararColunasPorAlinhamento(FColunas, aDireita, centralizadas);
    ConfigurarAjusteGrade(grdResultados, FColunaPrincipal, aDireita, centralizadas);
}

void TfrmBaseCadastro::ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const
{
    if (AColuna < 0 || AColuna >= FColunas.size())
        return;
    const bool valida = LinhaValida(ALinha);
    AplicarVisualColunaCadastro(FColunas.at(AColuna), valida, valida && MarcacaoDaCelula(AColuna, ALinha),
                                AVisual);
}

void AplicarVisualColunaCadastro(const TColunaGradeCadastro &AColuna, bool ALinhaValida, bool AMarcado,
                                 TGradeCelulaVisual &AVisual)
{
    switch (AColuna.Tipo) {
    case TTipoColunaCadastro::Codigo:
        AVisual.CorTexto = CorPaleta(11);
        break;
    case TTipoColunaCadastro::Selo:
        if (ALinhaValida) {
            AVisual.Selo = true;
            AVisual.TamanhoFonte = 11;
            AVisual.CorTexto = CorPaleta(AMarcado ? AColuna.PaletaTextoMarcado : 5);
            AVisual.CorSelo = CorPaleta(AMarcado ? AColuna.PaletaSeloMarcado : 2);
        }
        break;
    case TTipoColunaCadastro::Texto:
    case TTipoColunaCadastro::SimNao:
        break;
    }
}

void TfrmBaseCadastro::FocarCampoInicial()
{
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
    TfrmBaseCrud::AtualizarAcoes();
    if (!Pronto())
        return;
    if (FEstadoCrud == ecNavegando || FEstadoCrud == ecVisualizando) {
        btnEditar->setEnabled(btnEditar->isEnabled() && AlvoPermiteEditar());
        btnExcluir->setEnabled(btnExcluir->isEnabled() && AlvoPermiteExcluir());
    }
    if (FEstadoCrud != ecNavegando)
        return;
    const bool valida = LinhaValida(ALinha);
    AtualizarResumoConsulta(QuantidadeRegistros(),
                            valida ? TextoSelecao(ALinha) : QStringLiteral("Nenhum registro selecionado"));
    if (!valida) {
        btnEditar->setEnabled(false);
        btnExcluir->setEnabled(false);
    }
}

QString TfrmBaseCadastro::TextoSelecao(int ALinha) const
{
    return QStringLiteral("Selecionado: ") + DescricaoDaLinha(ALinha);
}

QString TfrmBaseCadastro::IdentificacaoDoRegistro() const
{
    return Formatar(QStringLiteral("%s nº %d"), FTextos.TituloSingular, FIdAtual);
}

void TfrmBaseCadastro::AtualizarIdentificacao()
{
    if (!Pronto())
        return;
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
    // The footer is restyled with its layout held still, so the buttons do not jump while it changes.
    QLayout *layoutRodape = pnlRodapeCrud->layout();
    if (layoutRodape)
        layoutRodape->setEnabled(false);
    const bool editando = FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando;
    AplicarVisualBarraAcoes(pnlRodapeCrud, editando ? btnSalvar : nullptr, {btnExcluir});
    if (layoutRodape) {
        layoutRodape->setEnabled(true);
        layoutRodape->activate();
    }
    AtualizarIdentificacao();
    AtualizarVisualCampos(AreaEdicao());
    CentralizarSecoes();
}

void TfrmBaseCadastro::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    TfrmBaseCrud::AplicarSomenteLeitura(ASomenteLeitura);
    if (Pronto())
        AtualizarVisualCampos(AreaEdicao());
}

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

void TfrmBaseCadastro::ExcluirComConfirmacao(qint64 AId, const QString &ANome, const QString &AMotivoRecusa,
                                             const std::function<void()> &AExcluir)
{
    if (!AMotivoRecusa.isEmpty()) {
        MostrarAviso(this, AMotivoRecusa);
        return;
    }
    const QString nome = Trim(ANome).isEmpty() ? QStringLiteral("Código ") + QString::number(AId) : ANome;
    if (!Confirmar(this, Formatar(FTextos.ConfirmarExclusao, nome)))
        return;
    {
        const TProcessamento processamento(*this);
        AExcluir();
    }
    FIdAtual = 0;
    MudarEstado(ecNavegando);
    btnPesquisarClick();
    MostrarInformacao(this, FTextos.Excluido);
}

const TFiltrosCadastro &TfrmBaseCadastro::CriarFiltrosCadastro(const QString &ARotuloPesquisa,
                                                               const QString &ATextoStatus,
                                                               int AMaximoPesquisa, bool ASituacao)
{
    TPainelSuperficie *painel = PainelFiltros();
    painel->resize(848, 108);
    FFiltros.lblPesquisa = Nomeado(new QLabel(ARotuloPesquisa, painel), "lblPesquisa");
    FFiltros.lblPesquisa->setGeometry(24, 16, 400, 20);
    FFiltros.edtPesquisa = Nomeado(new TCampoTexto(painel), "edtPesquisa");
    FFiltros.edtPesquisa->setGeometry(24, 41, ASituacao ? 525 : 800, 40);
    if (AMaximoPesquisa > 0)
        FFiltros.edtPesquisa->setMaxLength(AMaximoPesquisa);
    if (ASituacao)
        CriarFiltroSituacao(painel);
    FFiltros.lblStatusConsulta = Nomeado(new QLabel(ATextoStatus, painel), "lblStatusConsulta");
    FFiltros.lblStatusConsulta->setGeometry(24, 86, 800, 20);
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
    if (!FFiltros.lblStatusConsulta || (FTextos.Carregados.isEmpty() && FTextos.CarregadosNaPagina.isEmpty()))
        return;
    if (AQuantidade <= 0)
        FFiltros.lblStatusConsulta->setText(FTextos.NenhumEncontrado);
    else if (!FTextos.CarregadosNaPagina.isEmpty())
        FFiltros.lblStatusConsulta->setText(Formatar(FTextos.CarregadosNaPagina, AQuantidade, PaginaAtual()));
    else
        FFiltros.lblStatusConsulta->setText(Formatar(FTextos.Carregados, AQuantidade));
}

void TfrmBaseCadastro::CriarFiltroSituacao(TPainelSuperficie *APainel)
{
    FFiltros.lblSituacao = Nomeado(new QLabel(QStringLiteral("Situação"), APainel), "lblSituacao");
    FFiltros.lblSituacao->setGeometry(573, 16, 200, 20);
    FFiltros.cmbSituacao = Nomeado(new TCampoLista(APainel), "cmbSituacao");
    FFiltros.cmbSituacao->addItems(
        {QStringLiteral("Todas"), QStringLiteral("Ativas"), QStringLiteral("Inativas")});
    FFiltros.cmbSituacao->setCurrentIndex(0);
    FFiltros.cmbSituacao->setGeometry(573, 41, 251, 40);
}

std::unique_ptr<TSecaoRecolhivel> TornarSecaoRecolhivel(const TSecaoCadastro &ASecao, QLabel *&AResumo,
                                                        QWidget *APainelBotoes, bool ARecolhida)
{
    auto *layout = static_cast<QHBoxLayout *>(ASecao.Cabecalho->layout());
    if (!AResumo) {
        AResumo = new QLabel(ASecao.Cabecalho);
        AResumo->setObjectName(ASecao.Secao->objectName() + QStringLiteral("Resumo"));
        QPalette paleta = AResumo->palette();
        paleta.setColor(QPalette::WindowText, CorTextoCinza());
        AResumo->setPalette(paleta);
        layout->addWidget(AResumo);
        layout->addSpacing(8);
    }
    auto *seta = new QLabel(ASecao.Cabecalho);
    seta->setObjectName(ASecao.Secao->objectName() + QStringLiteral("Seta"));
    seta->setFixedWidth(24);
    seta->setAlignment(Qt::AlignCenter);
    layout->addWidget(seta);
    const QMargins preenchimento = ASecao.Secao->layout()->contentsMargins();
    ASecao.Secao->setFixedHeight(preenchimento.top() + ASecao.Cabecalho->height() + 1 +
                                 ASecao.Conteudo->height() + preenchimento.bottom());
    return std::make_unique<TSecaoRecolhivel>(ASecao.Secao, ASecao.Cabecalho, ASecao.Conteudo, ASecao.Titulo,
                                              ASecao.Linha, seta, AResumo, APainelBotoes, ARecolhida);
}
