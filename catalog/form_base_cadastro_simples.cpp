#include "catalog/form_base_cadastro_simples.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/edicao_visual.h"
#include "framework/ui/form_base.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/secao_recolhivel.h"
#include "framework/ui/validacao.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ColunaCodigo = 0;
constexpr int ColunaDescricao = 1;
constexpr int ColunaAtivo = 2;
constexpr int ColunaPadrao = 3;

// The widest the data section grows: the default box needs room beside the Ativo box.
constexpr int LarguraSecaoComPadrao = 880;
constexpr int LarguraSecaoSemPadrao = 680;
constexpr int MargemAreaEdicao = 16;

// Design sizes of the panels the rulers are built over: the columns are read from these widths.
constexpr int LarguraFiltros = 848;
constexpr int LarguraDados = 848;

QString TextoStatusNavegacao()
{
    return QStringLiteral("Informe uma descrição e pressione F5 para pesquisar.");
}

QString SimNao(bool AValor)
{
    return AValor ? QStringLiteral("Sim") : QStringLiteral("Não");
}

void DefinirCorTexto(QWidget *AControle, const QColor &ACor)
{
    QPalette paleta = AControle->palette();
    paleta.setColor(QPalette::WindowText, ACor);
    AControle->setPalette(paleta);
}

} // namespace

TfrmBaseCadastroSimples::TfrmBaseCadastroSimples(QWidget *AOwner)
    : TfrmBaseCrud(AOwner)
{}

TfrmBaseCadastroSimples::~TfrmBaseCadastroSimples()
{
    if (sbxEdicao && sbxEdicao->viewport())
        sbxEdicao->viewport()->removeEventFilter(this);
}

void TfrmBaseCadastroSimples::CriarControles()
{
    TfrmBaseCrud::CriarControles();
    setWindowTitle(QStringLiteral("Cadastro simples"));

    // Filters, placed by hand on the panel's ruler.
    pnlFiltros->resize(LarguraFiltros, 108);
    lblPesquisa = Nomeado(new QLabel(QStringLiteral("Descrição"), pnlFiltros), "lblPesquisa");
    lblPesquisa->setGeometry(24, 16, 200, 20);
    edtPesquisa = Nomeado(new TCampoTexto(pnlFiltros), "edtPesquisa");
    edtPesquisa->setGeometry(24, 41, 525, 40);
    lblNavegacaoStatus = Nomeado(new QLabel(TextoStatusNavegacao(), pnlFiltros), "lblNavegacaoStatus");
    lblNavegacaoStatus->setGeometry(24, 86, 700, 20);
    DefinirCorTexto(lblNavegacaoStatus, CorTextoCinza());

    // The one section of the edit card: a header (title, then the identification and badges) over a line
    // and the body.
    pnlSecaoDados = Nomeado(new TPainelSuperficie(AreaEdicao()), "pnlSecaoDados");
    // Its width is set by the centring, not by what it contains.
    pnlSecaoDados->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layoutSecao = new QVBoxLayout(pnlSecaoDados);
    layoutSecao->setContentsMargins(0, 0, 0, 0);
    layoutSecao->setSpacing(0);
    pnlSecaoDadosCabecalho = Nomeado(new TPainelSuperficie(pnlSecaoDados), "pnlSecaoDadosCabecalho");
    pnlSecaoDadosCabecalho->setFixedHeight(40);
    auto *layoutCabecalho = new QHBoxLayout(pnlSecaoDadosCabecalho);
    layoutCabecalho->setContentsMargins(8, 0, 8, 0);
    layoutCabecalho->setSpacing(0);
    lblSecaoDadosTitulo = Nomeado(new QLabel(QStringLiteral("Dados do cadastro"), pnlSecaoDadosCabecalho),
                                  "lblSecaoDadosTitulo");
    layoutCabecalho->addWidget(lblSecaoDadosTitulo);
    layoutCabecalho->addStretch(1);
    shpSecaoDadosLinha = Nomeado(new TForma(pnlSecaoDados), "shpSecaoDadosLinha");
    shpSecaoDadosLinha->setFixedHeight(1);
    pnlSecaoDadosConteudo = Nomeado(new TPainelSuperficie(pnlSecaoDados), "pnlSecaoDadosConteudo");
    pnlSecaoDadosConteudo->setFixedHeight(84);
    pnlSecaoDadosConteudo->resize(LarguraDados, 84);
    layoutSecao->addWidget(pnlSecaoDadosCabecalho);
    layoutSecao->addWidget(shpSecaoDadosLinha);
    layoutSecao->addWidget(pnlSecaoDadosConteudo);

    // The body is placed by hand on a 12-column ruler: the description over eight columns, then the two
    // boxes (a register without a default lays it out again over nine).
    lblDescricao = Nomeado(new QLabel(QStringLiteral("Descrição"), pnlSecaoDadosConteudo), "lblDescricao");
    lblDescricao->setGeometry(24, 8, 500, 20);
    edtDescricao = Nomeado(new TCampoTexto(pnlSecaoDadosConteudo), "edtDescricao");
    edtDescricao->setGeometry(24, 32, 525, 36);
    chkAtivo = Nomeado(new TCampoMarcacao(QStringLiteral("Ativo"), pnlSecaoDadosConteudo), "chkAtivo");
    chkAtivo->setGeometry(573, 38, 100, 24);
    chkPadrao = Nomeado(new TCampoMarcacao(QStringLiteral("Padrão"), pnlSecaoDadosConteudo), "chkPadrao");
    chkPadrao->setGeometry(711, 38, 100, 24);
    chkPadrao->setHidden(true);
    AdicionarSecaoEdicao(pnlSecaoDados);
}

void TfrmBaseCadastroSimples::AoCriar()
{
    TfrmBaseCrud::AoCriar();
    FTituloSingular = QStringLiteral("Registro");
    FTamanhoPagina = 200;
    lblNavegacaoStatus->setText(TextoStatusNavegacao());
    LimparEditores();
    DefinirSomenteLeitura(true);
    AplicarVisualSecoes(sbxEdicao, {pnlSecaoDados});
    AplicarVisualTituloSecao(lblSecaoDadosTitulo, shpSecaoDadosLinha);
    CriarRegua(pnlFiltros);
    FReguaDados = CriarRegua(pnlSecaoDadosConteudo);
    PosicionarIdentificacao(pnlSecaoDadosCabecalho);
    sbxEdicao->viewport()->installEventFilter(this);
    FControlesCriados = true;

    if (FConfiguracaoPendente) {
        const TConfiguracaoPendente pendente = *FConfiguracaoPendente;
        FConfiguracaoPendente.reset();
        AplicarConfiguracao(pendente);
    }
}

bool TfrmBaseCadastroSimples::eventFilter(QObject *AObjeto, QEvent *AEvento)
{
    if (AEvento->type() == QEvent::Resize && sbxEdicao && AObjeto == sbxEdicao->viewport())
        CentralizarSecaoDados();
    return TfrmBaseCrud::eventFilter(AObjeto, AEvento);
}

void TfrmBaseCadastroSimples::Configurar(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                                         const TCadastroSimplesConfiguracao &AConfiguracao,
                                         const QString &ATituloPlural, const QString &ATituloSingular,
                                         const QString &ARotuloDescricao)
{
    FAPI.reset();
    FAPI = std::make_unique<TCadastroSimplesAcessoRemoto>(AHTTP, std::move(AContexto), AConfiguracao);
    const TConfiguracaoPendente configuracao{AConfiguracao, ATituloPlural, ATituloSingular, ARotuloDescricao};
    if (FControlesCriados)
        AplicarConfiguracao(configuracao);
    else
        FConfiguracaoPendente = configuracao;
}

void TfrmBaseCadastroSimples::AplicarConfiguracao(const TConfiguracaoPendente &AConfiguracao)
{
    setWindowTitle(AConfiguracao.TituloPlural);
    FTituloSingular = AConfiguracao.TituloSingular;
    lblDescricao->setText(AConfiguracao.RotuloDescricao);

    FPossuiPadrao = AConfiguracao.Configuracao.PossuiPadrao();
    chkPadrao->setHidden(!FPossuiPadrao);
    if (FPossuiPadrao) {
        grdResultados->setColumnCount(4);
        grdResultados->setHorizontalHeaderItem(ColunaPadrao, new QTableWidgetItem(QStringLiteral("Padrão")));
        grdResultados->setColumnWidth(ColunaPadrao, 90);
        ConfigurarAjusteGrade(grdResultados, ColunaDescricao, {}, {});
    } else {
        grdResultados->setColumnCount(3);
    }

    lblSecaoDadosTitulo->setText(QStringLiteral("Dados do cadastro"));
    FTextoNovoRegistro = QStringLiteral("Novo registro");
    if (FVisualAzulDeAcao) {
        AtualizarIdentificacao();
        return;
    }
    FVisualAzulDeAcao = true;
    ConfigurarVisualConsulta(windowTitle(), windowTitle().toLower());
    AplicarAzulDeAcaoGrade(grdResultados, [this](int AColuna, int ALinha, TGradeCelulaVisual &AVisual) {
        ConfigurarCelula(AColuna, ALinha, AVisual);
    });
    ConfigurarAjusteGrade(grdResultados, ColunaDescricao, {}, {ColunaAtivo});
    connect(grdResultados, &QTableWidget::currentCellChanged, this,
            [this](int ALinha, int, int, int) { SelecionarLinha(ALinha); });
    AplicarVisualAreaEdicao(sbxEdicao, {pnlSecaoDados}, {lblSecaoDadosTitulo}, {shpSecaoDadosLinha});
    pnlEspacadorRodape->DefinirCor(CorPaleta(0));
    DefinirCorTexto(chkAtivo, CorPaleta(4));
    AplicarAzulDeAcao();
    if (!FPossuiPadrao)
        DisporDadosSemPadrao();
    CentralizarSecaoDados();
    AtualizarAcoes();
}

TCadastroSimplesAcessoRemoto &TfrmBaseCadastroSimples::API() const
{
    // Every register page configures itself in its constructor; this guards the generic page on its own.
    if (!FAPI)
        throw EInvalidOpException(QStringLiteral("O cadastro não foi configurado."));
    return *FAPI;
}

void TfrmBaseCadastroSimples::ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const
{
    if (AColuna == ColunaCodigo) {
        AVisual.CorTexto = CorPaleta(11);
    } else if (AColuna == ColunaAtivo && ALinha >= 0 && ALinha < FAtivos.size()) {
        AVisual.Selo = true;
        AVisual.TamanhoFonte = 11;
        const bool ativo = FAtivos.at(ALinha);
        AVisual.CorTexto = CorPaleta(ativo ? 13 : 5);
        AVisual.CorSelo = CorPaleta(ativo ? 14 : 2);
    }
}

void TfrmBaseCadastroSimples::ConfigurarValidacao()
{
    TfrmBaseCrud::ConfigurarValidacao();
    Validacao()->CampoObrigatorio(edtDescricao, QStringLiteral("Informe a descrição."));
}

void TfrmBaseCadastroSimples::AtualizarAcoes()
{
    SelecionarLinha(grdResultados->currentRow());
}

bool TfrmBaseCadastroSimples::LinhaValida(int ALinha) const
{
    return ALinha >= 0 && ALinha < FIds.size();
}

QString TfrmBaseCadastroSimples::DescricaoDaLinha(int ALinha) const
{
    const QTableWidgetItem *item = grdResultados->item(ALinha, ColunaDescricao);
    return item ? item->text() : QString();
}

void TfrmBaseCadastroSimples::SelecionarLinha(int ALinha)
{
    TfrmBaseCrud::AtualizarAcoes();
    if (!FVisualAzulDeAcao || FEstadoCrud != ecNavegando)
        return;
    const bool valida = LinhaValida(ALinha);
    AtualizarResumoConsulta(static_cast<int>(FIds.size()),
                            valida ? Formatar(QStringLiteral("Selecionado: %s nº %d · %s"), FTituloSingular,
                                              FIds.at(ALinha), DescricaoDaLinha(ALinha))
                                   : QStringLiteral("Nenhum registro selecionado"));
    if (!valida) {
        btnEditar->setEnabled(false);
        btnExcluir->setEnabled(false);
    }
}

void TfrmBaseCadastroSimples::AposMudarEstado()
{
    TfrmBaseCrud::AposMudarEstado();
    if (!FVisualAzulDeAcao || FEstadoCrud == ecNavegando)
        return;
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
    CentralizarSecaoDados();
}

void TfrmBaseCadastroSimples::AplicarSomenteLeitura(bool ASomenteLeitura)
{
    edtDescricao->setReadOnly(ASomenteLeitura);
    // The default record keeps both boxes: switching either off on its own page would leave the register
    // without a default.
    const bool marcacoesLivres = !ASomenteLeitura && !FPadraoAtual;
    chkAtivo->setEnabled(marcacoesLivres);
    chkPadrao->setEnabled(marcacoesLivres);
    if (FVisualAzulDeAcao)
        AtualizarVisualCampos(AreaEdicao());
}

void TfrmBaseCadastroSimples::CancelarEdicao()
{
    if (FEstadoCrud == ecEditando && FIdAtual > 0)
        MostrarRegistro(API().Obter(FIdAtual));
    TfrmBaseCrud::CancelarEdicao();
}

int TfrmBaseCadastroSimples::IdAlvo() const
{
    if (FEstadoCrud == ecVisualizando && FIdAtual > 0)
        return FIdAtual;
    const int linha = grdResultados->currentRow();
    if (!LinhaValida(linha))
        throw EInvalidOpException(QStringLiteral("Selecione um registro."));
    return FIds.at(linha);
}

void TfrmBaseCadastroSimples::ExcluirRegistro()
{
    const int id = IdAlvo();
    const bool visualizando = FEstadoCrud == ecVisualizando;
    const int linha = grdResultados->currentRow();
    QString nome = visualizando ? edtDescricao->text() : DescricaoDaLinha(linha);
    if (Trim(nome).isEmpty())
        nome = QStringLiteral("Código ") + QString::number(id);
    const bool padrao = visualizando ? FPadraoAtual : (LinhaValida(linha) && FPadroes.at(linha));
    if (padrao) {
        MostrarAviso(
            this, QStringLiteral("O cadastro padrão não pode ser excluído. Marque outro como padrão antes."));
        return;
    }
    if (!Confirmar(this, Formatar(QStringLiteral("Deseja realmente excluir \"%s\"?"), nome)))
        return;
    {
        DefinirProcessando(true);
        const auto fim = qScopeGuard([this] { DefinirProcessando(false); });
        API().Excluir(id);
    }
    FIdAtual = 0;
    MudarEstado(ecNavegando);
    btnPesquisarClick();
    MostrarInformacao(this, QStringLiteral("Registro excluído com sucesso."));
}

void TfrmBaseCadastroSimples::FocarDescricao()
{
    if (edtDescricao->isVisible() && edtDescricao->isEnabled() && edtDescricao->focusPolicy() != Qt::NoFocus)
        edtDescricao->setFocus();
}

void TfrmBaseCadastroSimples::PrepararEdicao()
{
    TfrmBaseCrud::PrepararEdicao();
    DefinirSomenteLeitura(false);
    FocarDescricao();
}

void TfrmBaseCadastroSimples::LimparEditores()
{
    FPadraoAtual = false;
    FVersaoAtual = 0;
    edtDescricao->clear();
    chkAtivo->setChecked(true);
    chkPadrao->setChecked(false);
}

void TfrmBaseCadastroSimples::PrepararNovo()
{
    TfrmBaseCrud::PrepararNovo();
    FIdAtual = 0;
    LimparEditores();
    DefinirSomenteLeitura(false);
    FocarDescricao();
}

void TfrmBaseCadastroSimples::CarregarRegistro()
{
    const int id = IdAlvo();
    const TCadastroSimplesItem item = API().Obter(id);
    MostrarRegistro(item);
    FIdAtual = item.Id;
    TfrmBaseCrud::CarregarRegistro();
    if (FPadraoAtual)
        DefinirSituacao(QStringLiteral("Padrão"), stNeutro,
                        QStringLiteral("Para trocar o padrão, marque outro como padrão."));
    else
        LimparSituacao();
}

void TfrmBaseCadastroSimples::PesquisarPagina()
{
    // Active and inactive records alike: this page is where inactive ones are switched back on.
    PreencherGrade(API().Listar(edtPesquisa->text(), false));
    DefinirTemProximaPagina(false);
}

void TfrmBaseCadastroSimples::PreencherGrade(const QList<TCadastroSimplesItem> &AItens)
{
    FIds.clear();
    FAtivos.clear();
    FPadroes.clear();
    for (const TCadastroSimplesItem &item : AItens) {
        FIds.append(item.Id);
        FAtivos.append(item.Ativo);
        FPadroes.append(item.Padrao);
    }
    grdResultados->clearContents();
    grdResultados->setRowCount(std::max(1, static_cast<int>(AItens.size())));
    for (int i = 0; i < AItens.size(); ++i) {
        const TCadastroSimplesItem &item = AItens.at(i);
        grdResultados->setItem(i, ColunaCodigo, new QTableWidgetItem(QString::number(item.Id)));
        grdResultados->setItem(i, ColunaDescricao, new QTableWidgetItem(item.Descricao));
        grdResultados->setItem(i, ColunaAtivo, new QTableWidgetItem(SimNao(item.Ativo)));
        if (FPossuiPadrao)
            grdResultados->setItem(i, ColunaPadrao, new QTableWidgetItem(SimNao(item.Padrao)));
    }
    lblNavegacaoStatus->setText(TextoStatusNavegacao());
    grdResultados->setCurrentCell(0, 0);
    SelecionarLinha(0);
}

void TfrmBaseCadastroSimples::SalvarRegistro()
{
    TfrmBaseCrud::SalvarRegistro();
    TCadastroSimplesGravacao dados;
    dados.Descricao = edtDescricao->text();
    dados.Ativo = chkAtivo->isChecked();
    dados.Padrao = FPossuiPadrao && chkPadrao->isChecked();
    dados.Versao = FVersaoAtual;
    TCadastroSimplesItem item;
    if (FEstadoCrud == ecIncluindo)
        item = API().Criar(dados);
    else if (FEstadoCrud == ecEditando)
        item = API().Atualizar(FIdAtual, dados);
    else
        throw EInvalidOpException(QStringLiteral("O cadastro não está em edição."));
    MostrarRegistro(item);
    FIdAtual = item.Id;
}

void TfrmBaseCadastroSimples::ConfigurarGrade()
{
    TfrmBaseCrud::ConfigurarGrade();
    grdResultados->setColumnCount(3);
    grdResultados->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Ativo")});
    grdResultados->setColumnWidth(ColunaCodigo, 90);
    grdResultados->setColumnWidth(ColunaDescricao, 520);
    grdResultados->setColumnWidth(ColunaAtivo, 80);
    ConfigurarAjusteGrade(grdResultados, ColunaDescricao, {}, {});
}

void TfrmBaseCadastroSimples::MostrarRegistro(const TCadastroSimplesItem &AItem)
{
    FIdAtual = AItem.Id;
    FPadraoAtual = AItem.Padrao;
    FVersaoAtual = AItem.Versao;
    edtDescricao->setText(AItem.Descricao);
    chkAtivo->setChecked(AItem.Ativo);
    chkPadrao->setChecked(AItem.Padrao);
    AtualizarIdentificacao();
}

void TfrmBaseCadastroSimples::AtualizarIdentificacao()
{
    if (!FVisualAzulDeAcao)
        return;
    if (FEstadoCrud == ecIncluindo)
        DefinirIdentificacao(FTextoNovoRegistro);
    else if (FIdAtual > 0)
        DefinirIdentificacao(Formatar(QStringLiteral("%s nº %d"), FTituloSingular, FIdAtual));
}

void TfrmBaseCadastroSimples::DisporDadosSemPadrao()
{
    // The description takes nine of the ruler's twelve columns and the Ativo box follows it; the ruler is
    // built again so it starts from these positions.
    constexpr int margem = 24;
    constexpr int calha = 24;
    const int largura = pnlSecaoDadosConteudo->contentsRect().width();
    const int bloco = static_cast<int>(std::nearbyint((largura + calha - 2 * margem) / 12.0 * 9));
    edtDescricao->resize(bloco - calha, edtDescricao->height());
    chkAtivo->setGeometry(margem + bloco, chkAtivo->y(), 100, chkAtivo->height());
    delete FReguaDados.data();
    FReguaDados = CriarRegua(pnlSecaoDadosConteudo);
}

void TfrmBaseCadastroSimples::CentralizarSecaoDados()
{
    if (!FVisualAzulDeAcao || !pnlSecaoDados)
        return;
    const int cliente = sbxEdicao->viewport()->width();
    const int maximo = FPossuiPadrao ? LarguraSecaoComPadrao : LarguraSecaoSemPadrao;
    const int conteudo = std::max(0, std::min(maximo, cliente - 2 * MargemAreaEdicao));
    const int esquerda = (cliente - conteudo) / 2;
    QMargins margens = pnlSecaoDados->contentsMargins();
    margens.setLeft(esquerda);
    margens.setRight(cliente - conteudo - esquerda);
    if (margens != pnlSecaoDados->contentsMargins())
        pnlSecaoDados->setContentsMargins(margens);
}
