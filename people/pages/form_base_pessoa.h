#pragma once

#include "framework/ui/combo_selecao_por_id.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/lista_filhos.h"
#include "framework/ui/secao_recolhivel.h"
#include "people/person/pessoa_tipos.h"

#include <QList>
#include <QString>

#include <memory>

class ICEPConsulta;
class IFontePesquisa;
class ISessaoContextoAutenticado;
class QLabel;
class QTableWidget;
class QTimer;
class TBotao;
class TCampoLista;
class TCampoMarcacao;
class TCampoTexto;
class TCampoTextoLongo;
class THTTP;
class TPainelSuperficie;
class TTipoContatoOpcoesAtivas;
class TTipoEnderecoOpcoesAtivas;

// The register page of a person, one level above the role pages: identification (type, document, names,
// phone, e-mail, active flag), the addresses and contacts edited in memory through their dialogs, a note, and
// the name suggestions under the legal name while a new person is typed. It knows no role and no API: the
// role page supplies the kit's data steps over its client, checks the document and uses a chosen suggestion.
// The list shows the person rows the role's search answers; the record is the whole person.
class TfrmBasePessoa : public TfrmCadastro<TPessoa, TPessoaItemListagem>
{
    Q_OBJECT

public:
    explicit TfrmBasePessoa(QWidget *AOwner = nullptr);
    ~TfrmBasePessoa() override;

    // Item index + 1: 1 CPF, 2 CNPJ, 3 foreign; 0 none selected.
    int TipoPessoaSelecionado() const;
    void DefinirTipoPessoa(int ATipo);
    // The type list is open only while the page edits and no document is typed: a document decides the type.
    void AtualizarEdicaoTipoPessoa();

    void DefinirEnderecos(const QList<TPessoaEndereco> &AEnderecos);
    void DefinirContatos(const QList<TPessoaContato> &AContatos);
    // The rows as the editor keeps them, removed stored rows included.
    const QList<TPessoaEndereco> &ObterEnderecos() const;
    const QList<TPessoaContato> &ObterContatos() const;

    // Opens the list under ACampo (the legal name when null); outside inclusion or with no row it is hidden.
    void ExibirSugestoesPessoa(const QList<TPessoaSugestao> &ASugestoes, TCampoTexto *ACampo = nullptr);
    void OcultarSugestoesPessoa();
    bool SugestoesVisiveis() const;
    QString TextoSituacaoSugestao(TPessoaSituacaoLocalizacao ASituacao) const;
    const QList<TPessoaSugestao> &SugestoesPessoa() const { return FSugestoesPessoa; }
    // The rows of the result page the role page read.
    const QList<TPessoaItemListagem> &PessoasConsulta() const { return Registros(); }

    // The timer's step (400 ms after the last change of the legal name): tests run it instead of waiting.
    void tmrPessoaSugestaoTimer();

    TGradeFilhos<TPessoaEndereco> &GradeEnderecos() { return *FGradeEnderecos; }
    TGradeFilhos<TPessoaContato> &GradeContatos() { return *FGradeContatos; }

    // The form definition, by name.
    TSecaoEdicao FSecaoIdentificacao;
    QLabel *lblTipoPessoa = nullptr;
    TCampoLista *cboTipoPessoa = nullptr;
    QLabel *lblDocumento = nullptr;
    TCampoTexto *txtDocumento = nullptr;
    QLabel *lblNomeLegal = nullptr;
    TCampoTexto *txtNomeLegal = nullptr;
    QLabel *lblNomeExibicao = nullptr;
    TCampoTexto *txtNomeExibicao = nullptr;
    QLabel *lblTelefone = nullptr;
    TCampoTexto *txtTelefone = nullptr;
    QLabel *lblEmail = nullptr;
    TCampoTexto *txtEmail = nullptr;
    TCampoMarcacao *chkAtivo = nullptr;
    QLabel *lblDataCadastro = nullptr;
    TSecaoEdicao FSecaoEnderecoCadastro;
    QLabel *lblEnderecoResumo = nullptr;
    QTableWidget *grdSecaoEndereco = nullptr;
    TBotao *btnAdicionarEndereco = nullptr;
    TBotao *btnAlterarEndereco = nullptr;
    TBotao *btnExcluirEndereco = nullptr;
    TSecaoEdicao FSecaoContatoCadastro;
    QLabel *lblContatoResumo = nullptr;
    QTableWidget *grdContato = nullptr;
    TBotao *btnAdicionarContato = nullptr;
    TBotao *btnAlterarContato = nullptr;
    TBotao *btnExcluirContato = nullptr;
    TSecaoEdicao FSecaoObservacaoCadastro;
    TCampoTextoLongo *memObservacao = nullptr;
    QWidget *FBotoesEndereco = nullptr;
    QWidget *FBotoesContato = nullptr;
    QLabel *FResumoObservacao = nullptr;
    std::unique_ptr<TSecaoRecolhivel> FSecaoEndereco;
    std::unique_ptr<TSecaoRecolhivel> FSecaoContato;
    std::unique_ptr<TSecaoRecolhivel> FSecaoObservacao;
    TPainelSuperficie *pnlSugestaoPessoa = nullptr;
    QTableWidget *grdSugestaoPessoa = nullptr;
    QTimer *tmrPessoaSugestao = nullptr;

protected:
    void CriarControles() override;
    void AoCriar() override;
    void AoFicarPronto() override;
    void ConfigurarValidacao() override;
    void AposMudarEstado() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void KeyDown(QKeyEvent *AEvento) override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

    // The role page's sections, placed right below the identification (called while the controls are built).
    virtual void CriarSecoesPapel() {}

    // The role's hooks of the name suggestions and the document.
    virtual void SugerirPessoasPorNome(const QString &ATexto);
    virtual void VerificarDocumento() = 0;
    virtual void UsarPessoaSugerida(const TPessoaSugestao &ASugestao) = 0;

    // "Pessoa" until the role page sets its own; empty raises "Informe o nome do papel da Pessoa.".
    void DefinirNomePapel(const QString &ANome);
    const QString &NomePapel() const { return FNomePapel; }
    void CriarServicos(THTTP *AHTTP, const std::shared_ptr<ISessaoContextoAutenticado> &AContexto);
    // Empties the editor: no type, active, no texts, no rows.
    void LimparPessoa();
    void LimparEditores() override { LimparPessoa(); }

    // A person is named by the legal name, in the list and in the edit card.
    QString DescricaoRegistro(const TPessoa &APessoa) const override { return APessoa.NomeLegal; }
    QString DescricaoLinha(const TPessoaItemListagem &APessoa) const override { return APessoa.NomeLegal; }
    // The header names only a new record ("Novo cadastro de ..."); a person shown or edited is named by its
    // own fields right below it.
    QString IdentificacaoDoRegistro() const override { return QString(); }
    bool EstrangeiroEscolhido() const { return FEstrangeiroEscolhido; }
    void DefinirEstrangeiroEscolhido(bool AValor) { FEstrangeiroEscolhido = AValor; }
    void FocarNomeLegal();
    bool EmEdicao() const { return FEstadoCrud == ecIncluindo || FEstadoCrud == ecEditando; }

    // The services the dialogs need; tests may put their own in place.
    std::shared_ptr<ICEPConsulta> FCEPConsulta;
    std::shared_ptr<IFontePesquisa> FCidadePesquisaFonte;
    std::unique_ptr<TTipoEnderecoOpcoesAtivas> FTipoEnderecoService;
    std::unique_ptr<TTipoContatoOpcoesAtivas> FTipoContatoService;

private:
    void AtualizarRotulosTipo();
    void NomeLegalAlterado();
    void UsarSugestaoDaLinha(int ALinha);
    // Hides the list; the keyboard, when it was in the list, goes to ACampo first.
    void FecharSugestoesPara(TCampoTexto *ACampo);
    QList<TComboSelecaoPorIdItem> TiposEnderecoDisponiveis();
    QList<TComboSelecaoPorIdItem> TiposContatoDisponiveis();
    void CriarGradeEnderecos();
    void CriarGradeContatos();

    std::unique_ptr<TGradeFilhos<TPessoaEndereco>> FGradeEnderecos;
    std::unique_ptr<TGradeFilhos<TPessoaContato>> FGradeContatos;
    QList<TPessoaSugestao> FSugestoesPessoa;
    // The field the open list hangs under (the legal name, or the document for a foreign document's matches).
    TCampoTexto *FCampoSugestoes = nullptr;
    QString FTextoSugestaoPendente;
    bool FPreenchendoSugestoesPessoa = false;
    QString FNomePapel = QStringLiteral("Pessoa");
    bool FEstrangeiroEscolhido = false;
    bool FAtualizandoTipo = false;
};

// "Cidade/UF" of an address or a suggestion: city + "/" + UF when both are known, else the UF, else
// AAlternativa (the address's "ID <id>" or the plain city).
QString TextoCidadeUF(const QString &ACidade, const QString &AUF, const QString &AAlternativa);
