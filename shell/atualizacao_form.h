#pragma once

#include "framework/ui/form_base.h"
#include "framework/ui/selo.h"
#include "update-client/manifesto_consulta.h"
#include "update-client/manifesto_tipos.h"

#include <QByteArray>
#include <QString>

#include <memory>

class IOperacaoRemotaCiclo;
class QLabel;
class TBotao;
class TCampoTextoLongo;
struct TAtualizacaoPacoteDownloadConfiguracao;

// The download origin of the program's update dialog: the official one unless code chose another before the
// first dialog opened (only the demonstration build does, for the API simulator's download server; no switch
// or environment variable of the program reaches it). An empty text gives the official origin back.
void DefinirOrigemDownloadsPrograma(const QString &AOrigem);
QString OrigemDownloadsPrograma();

// Where the update dialog looks and how long it waits. The program uses the defaults; tests point it at their
// own server and program folder, with short limits.
struct TAtualizacaoFormAmbiente
{
    QString OrigemDownloads = OrigemDownloadsPrograma();
    QString PastaAplicativo; // empty: the running program's folder
    int ConsultaConexaoMs = 5000;
    int ConsultaRespostaMs = 15000;
    int ConsultaTotalMs = 30000;
    int DownloadConexaoMs = 10000;
    int DownloadRespostaMs = 30000;
    int DownloadTotalMs = 1800000;
    int PreparoAtualizadorMs = 60000;
};

// The dialog "Atualizações": it checks the channel's manifest when it opens, says whether a newer release
// exists and shows its notes, and on request downloads and validates the installer and hands over to the
// updater. The dialog closes with OK once the updater is ready: the application must then end. Every action
// runs on a background thread; every failure becomes the status line, never a box; while an action runs the
// dialog cannot be closed.
class TAtualizacaoForm : public TfrmFormBase
{
    Q_OBJECT

public:
    TAtualizacaoForm(QWidget *AOwner, const QString &AProduto, const QString &ANomeProduto,
                     const QString &AExecutavel, const QString &AAtualizador, const QString &AVersao,
                     const QString &AContratoAPI, int ABuild,
                     const TAtualizacaoFormAmbiente &AAmbiente = TAtualizacaoFormAmbiente());
    ~TAtualizacaoForm() override;

    // Shows the dialog modally (through the dialog seam) and answers whether the hand-off is prepared.
    static bool Executar(QWidget *AOwner, const QString &AProduto, const QString &ANomeProduto,
                         const QString &AExecutavel, const QString &AAtualizador, const QString &AVersao,
                         const QString &AContratoAPI, int ABuild,
                         const TAtualizacaoFormAmbiente &AAmbiente = TAtualizacaoFormAmbiente());

    bool Processando() const { return FProcessando; }

    void ConsultarClick();
    void AtualizarClick();

    void done(int AResultado) override;

protected:
    void CriarControles() override;
    void showEvent(QShowEvent *AEvento) override;

    QLabel *lblTitulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *lblStatus = nullptr;
    TCampoTextoLongo *memNotas = nullptr;
    TBotao *btnConsultar = nullptr;
    TBotao *btnAtualizar = nullptr;
    TBotao *btnFechar = nullptr;

private:
    // The status line says AStatus in the tone ATom: a check or a download under way informs, a version found
    // or prepared is a success, a suspended distribution warns, a failure is a danger.
    void DefinirProcessando(bool AProcessando, const QString &AStatus, TSeloTom ATom);
    void MostrarFalha(const QString &AMensagem);
    QString PastaAplicativo() const;
    TAtualizacaoPacoteDownloadConfiguracao ConfiguracaoDownload() const;

    std::shared_ptr<IOperacaoRemotaCiclo> FCiclo;
    QString FProduto;
    QString FNomeProduto;
    QString FExecutavel;
    QString FAtualizador;
    QString FVersao;
    QString FContratoAPI;
    int FBuild = 0;
    TAtualizacaoFormAmbiente FAmbiente;
    bool FProcessando = false;
    bool FConsultou = false;
    TAtualizacaoAlvo FAlvo;
    TAtualizacaoManifesto FManifesto;
    QByteArray FAssinado;
};
