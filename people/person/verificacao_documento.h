#pragma once

#include "framework/ui/form_base_crud.h"
#include "people/person/pessoa_tipos.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;
class TPessoaPapelAcessoRemoto;

// The document check of a role page, apart from its widgets: the same person may already exist in the
// company with or without the role, and the page then offers to link it to the role, to reactivate the role
// or to open the existing record instead of creating a duplicate. It runs when the document field is left
// and again before a save; questions go through the dialog seam.

enum TResultadoVerificacaoDocumento
{
    rvdContinuar,       // nothing stands in the way of the document
    rvdInvalido,        // the document must be corrected (or emptied) first
    rvdRegistroExibido, // the page now shows an existing person instead of the record being typed
    rvdEscolhaPendente  // the user still has to choose one of the persons listed under the field
};

// What the check reads and moves on the page; the role page implements it over its controls.
class IPessoaPapelTela
{
public:
    virtual ~IPessoaPapelTela() = default;

    virtual TEstadoCrud EstadoTela() const = 0;
    virtual int IdPessoaAtual() const = 0;
    // The user chose "Estrangeiro" in the type list himself, so the document decides nothing.
    virtual bool EstrangeiroEscolhido() const = 0;
    virtual int TipoPessoaSelecionado() const = 0;
    virtual void DefinirTipoPessoa(int ATipo) = 0;
    virtual QString TextoDocumento() const = 0;
    virtual void LimparTextoDocumento() = 0;
    virtual void AtualizarEdicaoTipoPessoa() = 0;
    virtual void FocarNomeLegal() = 0;
    // Shows APessoa read-only (it becomes the page's current person), then AMensagem in an information box.
    virtual void ExibirPessoaExistente(const TPessoa &APessoa, const QString &AMensagem) = 0;
    // Opens the suggestion list under the document field.
    virtual void ExibirSugestoesDocumento(const QList<TPessoaSugestao> &ASugestoes) = 0;
    // Runs a remote step in the page's busy state.
    virtual void ComProcessamento(const std::function<void()> &AAcao) = 0;
    // The parent of the message boxes.
    virtual QWidget *JanelaMensagens() const = 0;
};

// "Não é <role>", "<role> inativo", "<role> ativo"; empty when not found.
QString TextoSituacaoPessoa(const QString &ANomePapel, TPessoaSituacaoLocalizacao ASituacao);

class TVerificacaoDocumentoPessoa final
{
public:
    // ANomePapel: the role as the texts name it ("Cliente").
    explicit TVerificacaoDocumentoPessoa(const QString &ANomePapel);

    // Type 3: the normalised foreign document; else the cleaned CPF/CNPJ; prefixed with the type and ":".
    // An empty document gives an empty key.
    static QString ChaveDocumento(int ATipoPessoa, const QString &ADocumento);

    // The check with its four outcomes. Remote errors and refusals (EInvalidOpException) propagate.
    TResultadoVerificacaoDocumento Verificar(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI);
    // The check before a save: returns when the save may go on; an invalid document raises
    // "Corrija o documento ou deixe o campo em branco."; an existing record shown or a choice still open
    // ends the save with EAbort, so nothing is written and the page keeps the state the check left. A remote
    // failure propagates to the save, the link to the one person a foreign document matched included.
    void ExigirParaGravar(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI);
    // A suggestion picked from the list (only while including): asks, then links, reactivates or opens it.
    // An EHTTPErro is shown in an error box and the page stays as it was.
    void UsarPessoaSugerida(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                            const TPessoaSugestao &ASugestao);

    // The key of the document that passed the check last (also of a person shown from the server).
    const QString &DocumentoVerificado() const { return FDocumentoVerificado; }
    void DefinirDocumentoVerificado(const QString &AChave) { FDocumentoVerificado = AChave; }
    void LimparDocumentoVerificado() { FDocumentoVerificado.clear(); }
    // The document of a person shown from the server counts as checked.
    void MarcarPessoaExibida(const TPessoa &APessoa);

    // The name a person goes by in the texts: legal name, else display name, else "Código <id>".
    static QString NomeParaTexto(const QString &ANomeLegal, const QString &ANomeExibicao, int AId);

private:
    // The question (empty: none) and the message after it for a person found in ASituacao; APorDocumento
    // for a typed document, else a suggestion picked. An unknown situation gives no message.
    struct TTextosSituacao
    {
        QString Pergunta;
        QString Mensagem;
    };
    TTextosSituacao TextosDaSituacao(TPessoaSituacaoLocalizacao ASituacao, bool APorDocumento) const;
    static TPessoa PessoaDaSituacao(TPessoaPapelAcessoRemoto &AAPI, TPessoaSituacaoLocalizacao ASituacao,
                                    int AId);
    QString ChaveAtual(const IPessoaPapelTela &ATela) const;
    // AGravando: the check of a save, where a failed link must end the save instead of being shown.
    TResultadoVerificacaoDocumento Verificar(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                                             bool AGravando);
    TResultadoVerificacaoDocumento VerificarCPFouCNPJ(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                                                      const QString &ADocumento);
    TResultadoVerificacaoDocumento VerificarEstrangeiro(IPessoaPapelTela &ATela,
                                                        TPessoaPapelAcessoRemoto &AAPI,
                                                        const QString &ADocumento, bool AGravando);
    // UsarPessoaSugerida without its error box: a remote failure propagates.
    void AbrirPessoaSugerida(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                             const TPessoaSugestao &ASugestao);
    TResultadoVerificacaoDocumento Recusar(IPessoaPapelTela &ATela);

    QString FNomePapel;
    QString FDocumentoVerificado;
};
