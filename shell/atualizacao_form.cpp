/*
 * Runs the update dialog: it checks for a newer version, shows its notes and, once the user
 * confirms, downloads the package and hands it to the updater. Both long steps go through
 * TOperacaoRemota, with a work function that holds only copies and shared results, and callbacks
 * that touch the form. FProcessando marks a step in progress and blocks closing or starting
 * another. A check fills FAlvo, FManifesto and FAssinado, which the update step then relies on, so
 * a successful check has to come first.
 */
#include "shell/atualizacao_form.h"

#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/operacao_remota.h"
#include "framework/ui/selo.h"
#include "shell/plataforma_tela.h"
#include "update-client/configuracao_canal.h"
#include "update-client/coordenacao.h"
#include "update-client/disponibilidade.h"
#include "update-client/executavel_validacao.h"
#include "update-client/manifesto_aceitacao.h"
#include "update-client/pacote_download.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set at start-up, before the main window exists; read on the GUI thread only.
QString &OrigemEscolhida()
{
    // Built on the first call, so it does not depend on the initialization order of other globals.
    // The setter writes through the returned reference.
    static QString origem;
    return origem;
}

} // namespace

void DefinirOrigemDownloadsPrograma(const QString &AOrigem)
{
    OrigemEscolhida() = AOrigem;
}

// An empty choice counts as none, so setting an empty origin brings the default address back.
QString OrigemDownloadsPrograma()
{
    return OrigemEscolhida().isEmpty() ? EnderecoPadraoAtualizacoes() : OrigemEscolhida();
}

// Only stores the values; the controls and FCiclo are made later, in CriarControles.
TAtualizacaoForm::TAtualizacaoForm(QWidget *AOwner, const QString &AProduto, const QString &ANomeProduto,
                                   const QString &AExecutavel, const QString &AAtualizador,
                                   const QString &AVersao, const QString &AContratoAPI, int ABuild,
                                   const TAtualizacaoFormAmbiente &AAmbiente)
    : TfrmFormBase(AOwner)
    , FProduto(AProduto)
    , FNomeProduto(ANomeProduto)
    , FExecutavel(AExecutavel)
    , FAtualizador(AAtualizador)
    , FVersao(AVersao)
    , FContratoAPI(AContratoAPI)
    , FBuild(ABuild)
    , FAmbiente(AAmbiente)
{}

// FCiclo is null when the form is destroyed before CriarControles has run, hence the test.
TAtualizacaoForm::~TAtualizacaoForm()
{
    // An outcome that arrives after the dialog is gone finds the cycle ended and is dropped.
    if (FCiclo)
        FCiclo->Encerrar();
}

// True means that the updater was started: the only accept() here follows a result with Iniciada
// set. This function does not quit the application itself; that is left to the caller.
bool TAtualizacaoForm::Executar(QWidget *AOwner, const QString &AProduto, const QString &ANomeProduto,
                                const QString &AExecutavel, const QString &AAtualizador,
                                const QString &AVersao, const QString &AContratoAPI, int ABuild,
                                const TAtualizacaoFormAmbiente &AAmbiente)
{
    std::unique_ptr<TAtualizacaoForm> form(CriarFormulario<TAtualizacaoForm>(
        AOwner, AProduto, ANomeProduto, AExecutavel, AAtualizador, AVersao, AContratoAPI, ABuild, AAmbiente));
    return ExecutarModal(form.get()) == QDialog::Accepted;
}

void TAtualizacaoForm::CriarControles()
{
    TfrmFormBase::CriarControles();
    // Must exist before the first check, since both remote operations are tied to it and the
    // destructor ends it.
    FCiclo = std::make_shared<TOperacaoRemotaCiclo>();
    setObjectName(u"AtualizacaoForm"_s);
    setWindowTitle(u"Atualizações"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(620, 360);

    auto *leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(24, 20, 24, 16);
    leiaute->setSpacing(8);
    lblTitulo = new QLabel(u"Verificar atualizações"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    QFont fonte = lblTitulo->font();
    fonte.setPixelSize(21);
    fonte.setBold(true);
    lblTitulo->setFont(fonte);
    lblVersao = new QLabel(u"%1 · versão %2 · build %3"_s.arg(FNomeProduto, FVersao).arg(FBuild), this);
    lblVersao->setObjectName(u"lblVersao"_s);
    lblStatus = CriarStatusPlataforma(this);
    lblStatus->setFixedHeight(80);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memNotas = new TCampoTextoLongo(this);
    memNotas->setObjectName(u"memNotas"_s);
    memNotas->setReadOnly(true);
    memNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnConsultar = CriarBotaoPlataforma(this, u"btnConsultar"_s, u"Verificar"_s, false);
    btnAtualizar = CriarBotaoPlataforma(this, u"btnAtualizar"_s, u"Baixar e atualizar"_s, true);
    // Stays disabled until a check finds an available version; AtualizarClick also tests this
    // state.
    btnAtualizar->setEnabled(false);
    btnFechar = CriarBotaoPlataforma(this, u"btnFechar"_s, u"Fechar"_s, false);
    leiaute->addWidget(lblTitulo);
    leiaute->addWidget(lblVersao);
    leiaute->addWidget(lblStatus);
    leiaute->addWidget(memNotas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnConsultar);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    botoes->addWidget(btnAtualizar);
    leiaute->addLayout(botoes);

    connect(btnConsultar, &QPushButton::clicked, this, [this] { ConsultarClick(); });
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { AtualizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { reject(); });
}

void TAtualizacaoForm::showEvent(QShowEvent *AEvento)
{
    TfrmFormBase::showEvent(AEvento);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not start a check. FConsultou limits the automatic check to the first
    // real show; later ones need the button.
    if (!AEvento->spontaneous() && !FConsultou) {
        FConsultou = true;
        ConsultarClick();
    }
}

// QDialog sends accept() as well as reject() through here, so a successful update must clear
// FProcessando before it accepts, or the dialog would stay open.
void TAtualizacaoForm::done(int AResultado)
{
    // Esc, "Fechar" and the window's close all end here: none of them may leave a download or a hand-off
    // running behind a closed dialog.
    if (FProcessando)
        return;
    TfrmFormBase::done(AResultado);
}

QString TAtualizacaoForm::PastaAplicativo() const
{
    return FAmbiente.PastaAplicativo.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : FAmbiente.PastaAplicativo;
}

// Disables the update button in both directions, even when the work ends. A caller that wants it
// enabled must do so after this call, as the check does when a version is available.
void TAtualizacaoForm::DefinirProcessando(bool AProcessando, const QString &AStatus, TSeloTom ATom)
{
    FProcessando = AProcessando;
    DefinirTextoComTom(lblStatus, AStatus, ATom);
    btnConsultar->setEnabled(!AProcessando);
    btnFechar->setEnabled(!AProcessando);
    btnAtualizar->setEnabled(false);
}

// Clears FProcessando, so the dialog can be closed again, and leaves the update button disabled:
// after any failure the user has to run a new check before trying the update again.
void TAtualizacaoForm::MostrarFalha(const QString &AMensagem)
{
    DefinirProcessando(false, u"Não foi possível concluir a atualização. "_s + AMensagem, stPerigo);
}

// Used by the check, to clear abandoned downloads, and by the update, to fetch the package, so
// both work with the same origin, size limit and timeouts.
TAtualizacaoPacoteDownloadConfiguracao TAtualizacaoForm::ConfiguracaoDownload() const
{
    return TAtualizacaoPacoteDownloadConfiguracao::Create(
        {FAmbiente.OrigemDownloads}, LimiteMaximoPacoteBytes, FAmbiente.DownloadConexaoMs,
        FAmbiente.DownloadRespostaMs, FAmbiente.DownloadTotalMs);
}

void TAtualizacaoForm::ConsultarClick()
{
    if (FProcessando)
        return;
    // The previous result is dropped before anything can fail, so a failed check leaves no old
    // notes on screen and no enabled update button.
    FAssinado.clear();
    btnAtualizar->setEnabled(false);
    memNotas->clear();

    TAtualizacaoManifestoConsultaConfiguracao configuracao;
    TAtualizacaoPacoteDownloadConfiguracao download;
    // These steps run before FProcessando is set: an exception here ends in a message, with no
    // operation started. The channel is read again on each check, and FAlvo is kept so that the
    // update step uses the very target that was checked.
    try {
        configuracao = TAtualizacaoManifestoConsultaConfiguracao::Create(
            FAmbiente.OrigemDownloads, FAmbiente.ConsultaConexaoMs, FAmbiente.ConsultaRespostaMs,
            FAmbiente.ConsultaTotalMs, TAtualizacaoModalidade::amSemAssinatura);
        const TAtualizacaoCanal canal = LerCanalPolitica(FProduto);
        FAlvo = TAtualizacaoAlvo::Create(FProduto, canal, ArquiteturaDestaCompilacao(), FVersao, FBuild);
        download = ConfiguracaoDownload();
    } catch (const Exception &e) {
        MostrarFalha(e.Message());
        return;
    }

    struct TResultado
    {
        TAtualizacaoManifesto Manifesto;
        QByteArray Bytes;
    };
    // Shared by the work function, which fills it, and the success callback, which reads it; it
    // lives as long as either does. The work does not capture the form, because it may still be
    // running when the dialog is gone.
    auto resultado = std::make_shared<TResultado>();
    const TAtualizacaoAlvo alvo = FAlvo;
    DefinirProcessando(true, u"Consultando atualizações…"_s, stInformacao);
    TOperacaoRemota::Executar(
        FCiclo,
        [configuracao, download, alvo, resultado] {
            // A client killed while downloading left its part behind, as large as a package.
            RemoverDownloadsAbandonados(download, alvo.Produto, alvo.Canal);
            ConsultarManifesto(configuracao, {}, alvo, resultado->Manifesto, resultado->Bytes);
        },
        [this, resultado] {
            FManifesto = resultado->Manifesto;
            FAssinado = resultado->Bytes;
            try {
                // Suspension is tested before availability, so a suspended manifest never enables
                // the update button, even when its build is newer.
                if (FManifesto.Situacao == TAtualizacaoManifestoSituacao::smSuspenso) {
                    DefinirProcessando(false,
                                       u"A distribuição desta atualização está temporariamente suspensa."_s,
                                       stAlerta);
                } else if (AtualizacaoDisponivel(FManifesto, FAlvo)) {
                    DefinirProcessando(
                        false,
                        u"Nova versão disponível: %1 · build %2"_s.arg(FManifesto.VersaoPublica)
                            .arg(FManifesto.Build),
                        stInformacao);
                    // For a mandatory update the reason goes above the notes: Motivo "Falha X" and
                    // Notas "Ajustes" give "Atualização necessária: Falha X", then "Ajustes" on
                    // the next line.
                    QString notas = FManifesto.Notas;
                    if (FManifesto.Obrigatoria)
                        notas = u"Atualização necessária: "_s + FManifesto.Motivo + u'\n' + notas;
                    memNotas->DefinirTexto(notas);
                    // Has to follow DefinirProcessando, which would disable the button again.
                    btnAtualizar->setEnabled(true);
                } else {
                    DefinirProcessando(false, u"Você está usando a versão disponível neste canal."_s,
                                       stSucesso);
                }
            } catch (const Exception &e) {
                // Without this catch, an exception from the availability test would leave
                // FProcessando set, and done() would then refuse to close the dialog.
                MostrarFalha(e.Message());
            }
        },
        [this](const QString &AMensagem) { MostrarFalha(AMensagem); }, this);
}

void TAtualizacaoForm::AtualizarClick()
{
    if (FProcessando || !btnAtualizar->isEnabled())
        return;
    // Nothing has changed yet at this point: a "no" leaves the found version, its notes and the
    // enabled button as they were.
    if (!Confirmar(this, u"Baixar e instalar esta atualização? O aplicativo será fechado após a preparação. "
                         u"Conclua seu trabalho antes de continuar."_s))
        return;

    TAtualizacaoPacoteIdentidade identidade;
    TAtualizacaoCoordenacaoConfiguracao coordenacao;
    TAtualizacaoPacoteDownloadConfiguracao download;
    try {
        identidade =
            TAtualizacaoPacoteIdentidade::Create(FNomeProduto, {}, TAtualizacaoModalidade::amSemAssinatura);
        coordenacao = TAtualizacaoCoordenacaoConfiguracao::Create(
            FProduto, FExecutavel, FAtualizador, identidade, ArquiteturaDestaCompilacao(), 300000);
        coordenacao.PastaAplicativo = PastaAplicativo();
        coordenacao.PreparoTimeoutMs = FAmbiente.PreparoAtualizadorMs;
        QString versaoAtualizador;
        int buildAtualizador = 0;
        // The installed updater is read from the same folder given to the coordination settings,
        // and its compatibility is checked before the download, so a mismatch costs the user no
        // waiting.
        LerVersaoAtualizadorInstalado(QDir(PastaAplicativo()).filePath(FAtualizador), versaoAtualizador,
                                      buildAtualizador);
        ValidarCompatibilidade(FManifesto, versaoAtualizador, buildAtualizador, FContratoAPI);
        download = ConfiguracaoDownload();
    } catch (const Exception &e) {
        MostrarFalha(e.Message());
        return;
    }

    auto resultado = std::make_shared<TAtualizacaoCoordenacaoInicioResultado>();
    // Copies again, so the work does not depend on the form's members while it runs.
    const TAtualizacaoAlvo alvo = FAlvo;
    const QByteArray assinado = FAssinado;
    DefinirProcessando(true, u"Baixando e conferindo o instalador. Aguarde nesta janela."_s, stInformacao);
    TOperacaoRemota::Executar(
        FCiclo,
        [alvo, assinado, identidade, coordenacao, download, resultado] {
            // The manifest is judged again as it is now: time has passed since the check.
            TAtualizacaoManifesto manifesto;
            AceitarManifesto(assinado, {}, alvo, manifesto, TAtualizacaoModalidade::amSemAssinatura);
            // The updater would refuse this package only after the client had closed for it.
            RecusarPacoteBloqueado(coordenacao, alvo.Canal, manifesto.Pacote.Sha256);
            // Uses the manifest just accepted above, not FManifesto from the earlier check. The
            // hand-off comes last because it needs the path of the validated package.
            const TAtualizacaoPacoteValidado pacote = BaixarPacote(download, manifesto, identidade);
            *resultado = IniciarAtualizacao(coordenacao, alvo.Canal, alvo.VersaoPublica, alvo.Build,
                                            pacote.Caminho, manifesto, assinado);
        },
        [this, resultado] {
            // Three outcomes: started closes the dialog with Accepted; cancelled and failed keep
            // it open with the update button disabled, so another attempt begins with a new check.
            if (resultado->Iniciada) {
                // Clears FProcessando first, because done() ignores the accept() below while it is
                // set.
                DefinirProcessando(false, u"Atualização preparada. Fechando o aplicativo…"_s, stSucesso);
                accept();
            } else if (resultado->Cancelada) {
                DefinirProcessando(false, u"Atualização cancelada. Sua instalação permanece disponível."_s,
                                   stInformacao);
            } else {
                MostrarFalha(resultado->Mensagem);
            }
        },
        [this](const QString &AMensagem) { MostrarFalha(AMensagem); }, this);
}
