#pragma once

#include "catalog/cadastro_simples_acesso_remoto.h"
#include "framework/ui/form_base_cadastro.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class THTTP;
class TCampoMarcacao;
class TCampoTexto;
class TRegua;

// The one page of every simple register (a description, an active flag and, in some registers, a default
// flag). A register page only binds it to its configuration and texts through Configurar, from its
// constructor: the configuration is data, so the controls built afterwards already follow it.
class TfrmBaseCadastroSimples : public TfrmCadastro<TCadastroSimplesItem>
{
    Q_OBJECT

public:
    explicit TfrmBaseCadastroSimples(QWidget *AOwner = nullptr);

    qint64 VersaoAtual() const { return VersaoLida(); }
    bool PadraoAtual() const { return RegistroAtual() && RegistroAtual()->Padrao; }
    bool PossuiPadrao() const { return FConfiguracao && FConfiguracao->PossuiPadrao(); }

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;

    // AHTTP is the session's client (not owned); the page owns the remote access it creates over it.
    void Configurar(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                    const TCadastroSimplesConfiguracao &AConfiguracao, const QString &ATituloPlural,
                    const QString &ATituloSingular, const QString &ARotuloDescricao);

    void ConfigurarValidacao() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void PesquisarPagina() override;
    QString TextoSelecao(int ALinha) const override;

    QList<TCadastroSimplesItem> ListarRegistros(bool &ATemProximaPagina) override;
    TCadastroSimplesItem ObterRegistro(qint64 AId) override;
    TCadastroSimplesItem GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override;
    void MostrarRegistro(const TCadastroSimplesItem &AItem) override;
    void LimparEditores() override;
    QString DescricaoRegistro(const TCadastroSimplesItem &AItem) const override { return AItem.Descricao; }
    QString MotivoRecusaExclusao(const TCadastroSimplesItem &AItem) const override;
    void AposCarregarRegistro(const TCadastroSimplesItem &AItem) override;

    // The form definition, by name.
    QLabel *lblPesquisa = nullptr;
    TCampoTexto *edtPesquisa = nullptr;
    QLabel *lblNavegacaoStatus = nullptr;
    TSecaoEdicao FSecaoDados; // "pnlSecaoDados" and its parts
    QLabel *lblDescricao = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    TCampoMarcacao *chkPadrao = nullptr;

private:
    TCadastroSimplesAcessoRemoto &API() const;
    void AplicarTextos();
    void DefinirColunasDoRegistro();
    void DisporDadosSemPadrao();

    std::unique_ptr<TCadastroSimplesAcessoRemoto> FAPI;
    std::optional<TCadastroSimplesConfiguracao> FConfiguracao;
    QString FRotuloDescricao = QStringLiteral("Descrição");
    QPointer<TRegua> FReguaDados; // a child of the data panel
};
