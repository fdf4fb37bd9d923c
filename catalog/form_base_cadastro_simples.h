#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"
#include "framework/ui/form_base_crud.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLabel;
class THTTP;
class TCampoMarcacao;
class TCampoTexto;
class TForma;
class TPainelSuperficie;
class TRegua;
struct TGradeCelulaVisual;

// The one page of every simple register (a description, an active flag and, in some registers, a default
// flag). A register page only binds it to its configuration and titles through Configurar.
//
// Configurar is called from the register page's constructor, before the controls exist (they are built in
// the second creation phase); what needs the controls is kept and applied at the end of AoCriar, so the
// order stays: the generic creation first, then the register's set-up.
class TfrmBaseCadastroSimples : public TfrmBaseCrud
{
    Q_OBJECT

public:
    explicit TfrmBaseCadastroSimples(QWidget *AOwner = nullptr);
    ~TfrmBaseCadastroSimples() override;

    int IdAtual() const { return FIdAtual; }
    qint64 VersaoAtual() const { return FVersaoAtual; }
    bool PadraoAtual() const { return FPadraoAtual; }
    bool PossuiPadrao() const { return FPossuiPadrao; }
    const QString &TituloSingular() const { return FTituloSingular; }

protected:
    void CriarControles() override;
    void AoCriar() override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

    // AHTTP is the session's client (not owned); the page owns the remote access it creates over it.
    void Configurar(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                    const TCadastroSimplesConfiguracao &AConfiguracao, const QString &ATituloPlural,
                    const QString &ATituloSingular, const QString &ARotuloDescricao);

    void ConfigurarValidacao() override;
    void AtualizarAcoes() override;
    void AposMudarEstado() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void CancelarEdicao() override;
    void ExcluirRegistro() override;
    void PrepararEdicao() override;
    void PrepararNovo() override;
    void CarregarRegistro() override;
    void PesquisarPagina() override;
    void SalvarRegistro() override;
    void ConfigurarGrade() override;

    // The form definition, by name.
    QLabel *lblPesquisa = nullptr;
    TCampoTexto *edtPesquisa = nullptr;
    QLabel *lblNavegacaoStatus = nullptr;
    TPainelSuperficie *pnlSecaoDados = nullptr;
    TPainelSuperficie *pnlSecaoDadosCabecalho = nullptr;
    QLabel *lblSecaoDadosTitulo = nullptr;
    TForma *shpSecaoDadosLinha = nullptr;
    TPainelSuperficie *pnlSecaoDadosConteudo = nullptr;
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkPadrao = nullptr;

private:
    // What Configurar keeps until the controls exist.
    struct TConfiguracaoPendente
    {
        TCadastroSimplesConfiguracao Configuracao;
        QString TituloPlural;
        QString TituloSingular;
        QString RotuloDescricao;
    };

    void AplicarConfiguracao(const TConfiguracaoPendente &AConfiguracao);
    TCadastroSimplesAcessoRemoto &API() const;
    void SelecionarLinha(int ALinha);
    bool LinhaValida(int ALinha) const;
    // The id of the record a step works on: the one shown while viewing, else the grid's current row.
    int IdAlvo() const;
    QString DescricaoDaLinha(int ALinha) const;
    void PreencherGrade(const QList<TCadastroSimplesItem> &AItens);
    void MostrarRegistro(const TCadastroSimplesItem &AItem);
    void LimparEditores();
    void AtualizarIdentificacao();
    void FocarDescricao();
    void DisporDadosSemPadrao();
    void CentralizarSecaoDados();
    void ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const;

    std::unique_ptr<TCadastroSimplesAcessoRemoto> FAPI;
    QList<bool> FAtivos;
    int FIdAtual = 0;
    QList<int> FIds;
    bool FPadraoAtual = false;
    QList<bool> FPadroes;
    bool FPossuiPadrao = false;
    QPointer<TRegua> FReguaDados; // a child of the data panel
    QString FTextoNovoRegistro;
    bool FVisualAzulDeAcao = false;
    qint64 FVersaoAtual = 0;
    QString FTituloSingular = QStringLiteral("Registro");

    std::optional<TConfiguracaoPendente> FConfiguracaoPendente;
    bool FControlesCriados = false;
};
