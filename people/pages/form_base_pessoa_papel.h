#pragma once

#include "people/pages/form_base_pessoa.h"
#include "people/person/verificacao_documento.h"

#include <memory>

class TPessoaPapelAcessoRemoto;

// The register page of one role (client, supplier, employee) over the person editor: the register kit's
// steps (the paged list, opening, saving, deleting, cancelling) through the role's client, the name
// suggestions, and the document check when the document field is left and again before a save. Four empty
// hooks let a role page add data of its own.
class TfrmBasePessoaPapel : public TfrmBasePessoa, public IPessoaPapelTela
{
    Q_OBJECT

public:
    // The names are trimmed; an empty one raises EArgumentException naming it.
    TfrmBasePessoaPapel(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                        const QString &ANomePapel, const QString &ANomePapelPlural);
    ~TfrmBasePessoaPapel() override;

    // Takes the role client once: null raises "AAPI"; a second one is freed and refused.
    void DefinirAPI(std::unique_ptr<TPessoaPapelAcessoRemoto> AAPI);
    TPessoaPapelAcessoRemoto &API() const;

    // Person ids are 32-bit.
    int IdPessoaAtual() const override { return FIdAtual; }
    qint64 VersaoPessoaAtual() const { return VersaoLida(); }
    const QString &DocumentoVerificado() const { return FVerificacao.DocumentoVerificado(); }

    // The page as the document check sees it.
    TEstadoCrud EstadoTela() const override { return FEstadoCrud; }
    bool EstrangeiroEscolhido() const override { return TfrmBasePessoa::EstrangeiroEscolhido(); }
    int TipoPessoaSelecionado() const override { return TfrmBasePessoa::TipoPessoaSelecionado(); }
    void DefinirTipoPessoa(int ATipo) override { TfrmBasePessoa::DefinirTipoPessoa(ATipo); }
    QString TextoDocumento() const override;
    void LimparTextoDocumento() override;
    void AtualizarEdicaoTipoPessoa() override { TfrmBasePessoa::AtualizarEdicaoTipoPessoa(); }
    void FocarNomeLegal() override { TfrmBasePessoa::FocarNomeLegal(); }
    void ExibirPessoaExistente(const TPessoa &APessoa, const QString &AMensagem) override;
    void ExibirSugestoesDocumento(const QList<TPessoaSugestao> &ASugestoes) override;
    void ComProcessamento(const std::function<void()> &AAcao) override;
    QWidget *JanelaMensagens() const override;

    // Leaving the document field: the check, its refusals shown with the focus back on the field.
    void VerificarDocumento() override;
    void UsarPessoaSugerida(const TPessoaSugestao &ASugestao) override;

protected:
    void CancelarEdicao() override;
    void PrepararEdicao() override;
    void PrepararNovo() override;
    void SalvarRegistro() override;
    void SugerirPessoasPorNome(const QString &ATexto) override;

    QList<TPessoaItemListagem> ListarRegistros(bool &ATemProximaPagina) override;
    TPessoa ObterRegistro(qint64 AId) override;
    // The document is checked again first; then the role's data is prepared and the person sent.
    TPessoa GravarRegistro(bool AInclusao) override;
    void ExcluirRegistroRemoto(qint64 AId) override;
    void MostrarRegistro(const TPessoa &APessoa) override { CarregarPessoa(APessoa); }
    void AposCarregarRegistro(const TPessoa &APessoa) override;

    // The role's hooks, empty here.
    virtual void CarregarDadosPapel(const TPessoa &APessoa) { Q_UNUSED(APessoa); }
    virtual void LimparDadosPapel() {}
    virtual void PrepararGravacaoPapel() {}
    virtual void AplicarSomenteLeituraPapel(bool ASomenteLeitura) { Q_UNUSED(ASomenteLeitura); }

    void CarregarPessoa(const TPessoa &APessoa);
    TPessoaGravacao MontarGravacao() const;
    const QString &NomePapelMinusculo() const { return FNomePapelMinusculo; }
    const QString &NomePapelPlural() const { return FNomePapelPlural; }

    THTTP *FHTTP = nullptr;
    std::shared_ptr<ISessaoContextoAutenticado> FContexto;

private:
    std::unique_ptr<TPessoaPapelAcessoRemoto> FAPI;
    TVerificacaoDocumentoPessoa FVerificacao;
    QString FNomePapelMinusculo;
    QString FNomePapelPlural;
    bool FValidandoDocumento = false;
};
