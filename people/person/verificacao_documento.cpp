/*
 * Decides whether the document typed on a role page may stand, by looking it up on the server and,
 * when it belongs to a known person, offering to link, reactivate or open that person. Verificar
 * settles the person type first, then takes the CPF/CNPJ road or the foreign one; ExigirParaGravar
 * turns its outcome into a return or an exception for a save. Both roads share
 * FDocumentoVerificado, the key of the last document that passed, which spares repeated lookups
 * and questions. Type, text and edit state are read from the page when needed, because a step may
 * have changed them.
 */
#include "people/person/verificacao_documento.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/documento.h"
#include "framework/http/http.h"
#include "framework/ui/dialogos.h"
#include "people/person/pessoa_papel_acesso_remoto.h"

namespace {

const QString &Quebra()
{
    static const QString quebra = QStringLiteral("\r\n");
    return quebra;
}

// These limits only fill the message in VerificarEstrangeiro. EhDocumentoEstrangeiroValido decides
// what is accepted, so a change here alone alters the text and not the rule.
constexpr int TamanhoMinimoDocumentoEstrangeiro = 5;
constexpr int TamanhoMaximoDocumentoEstrangeiro = 20;

} // namespace

TVerificacaoDocumentoPessoa::TVerificacaoDocumentoPessoa(const QString &ANomePapel)
    : FNomePapel(ANomePapel)
{}

// The type is part of the key, so the same text under another type counts as a new document: a
// foreign number normalised to AB1234 gives "3:AB1234". Text with nothing left after cleaning
// gives the same empty value as a cleared FDocumentoVerificado, not a bare prefix.
QString TVerificacaoDocumentoPessoa::ChaveDocumento(int ATipoPessoa, const QString &ADocumento)
{
    const QString documento =
        ATipoPessoa == 3 ? NormalizarDocumentoEstrangeiro(ADocumento) : LimparDocumento(ADocumento);
    return documento.isEmpty() ? QString() : QString::number(ATipoPessoa) + u':' + documento;
}

// A name made only of blanks counts as missing, so person 42 without a usable name becomes "Código
// 42" and the questions built from it have no empty quotes.
QString TVerificacaoDocumentoPessoa::NomeParaTexto(const QString &ANomeLegal, const QString &ANomeExibicao,
                                                   int AId)
{
    if (!Trim(ANomeLegal).isEmpty())
        return Trim(ANomeLegal);
    if (!Trim(ANomeExibicao).isEmpty())
        return Trim(ANomeExibicao);
    return QStringLiteral("Código ") + QString::number(AId);
}

QString TextoSituacaoPessoa(const QString &ANomePapel, TPessoaSituacaoLocalizacao ASituacao)
{
    switch (ASituacao) {
    case slpSemPapel:
        return QStringLiteral("Não é ") + ANomePapel;
    case slpPapelInativo:
        return ANomePapel + QStringLiteral(" inativo");
    case slpPapelAtivo:
        return ANomePapel + QStringLiteral(" ativo");
    case slpNaoEncontrada:
        break;
    }
    return QString();
}

// The %s and %d stay unfilled here: callers pass Pergunta through Formatar with the name and then
// the id, so every question must keep that order.
TVerificacaoDocumentoPessoa::TTextosSituacao
TVerificacaoDocumentoPessoa::TextosDaSituacao(TPessoaSituacaoLocalizacao ASituacao, bool APorDocumento) const
{
    switch (ASituacao) {
    case slpSemPapel:
        return {QStringLiteral("A Pessoa \"%s\" (código %d) ") +
                    (APorDocumento ? QStringLiteral("já está cadastrada, mas ainda não é ")
                                   : QStringLiteral("ainda não é ")) +
                    FNomePapel + QStringLiteral(" da empresa atual.") + Quebra() +
                    QStringLiteral("Deseja vinculá-la como ") + FNomePapel + u'?',
                QStringLiteral("Pessoa vinculada como ") + FNomePapel + QStringLiteral(" com sucesso.")};
    case slpPapelInativo:
        return {QStringLiteral("O ") + FNomePapel +
                    QStringLiteral(" \"%s\" (código %d) está inativo na empresa atual.") + Quebra() +
                    QStringLiteral("Deseja reativá-lo?"),
                FNomePapel + QStringLiteral(" reativado com sucesso.")};
    case slpPapelAtivo:
        // A suggestion of an active role opens it without asking; a typed document asks first.
        return {APorDocumento
                    ? QStringLiteral("Já existe o ") + FNomePapel +
                          QStringLiteral(" ativo \"%s\" (código %d) com este CPF/CNPJ.") + Quebra() +
                          QStringLiteral("Deseja abrir o cadastro existente?") + Quebra() +
                          QStringLiteral("Se escolher Não, o CPF/CNPJ será apagado para correção.")
                    : QString(),
                QStringLiteral("Cadastro existente aberto.")};
    case slpNaoEncontrada:
        break;
    }
    // Callers recognise an unusable situation by the empty Mensagem, not by Pergunta, which is
    // also empty for a picked suggestion whose role is active.
    return {};
}

TPessoa TVerificacaoDocumentoPessoa::PessoaDaSituacao(TPessoaPapelAcessoRemoto &AAPI,
                                                      TPessoaSituacaoLocalizacao ASituacao, int AId)
{
    // Linking also reactivates an inactive role; an active one is only read.
    return ASituacao == slpPapelAtivo ? AAPI.Obter(AId) : AAPI.AssociarPessoa(AId);
}

// A key to be stored must be taken after any DefinirTipoPessoa; one taken earlier would carry the
// old type prefix and fail the next comparison.
QString TVerificacaoDocumentoPessoa::ChaveAtual(const IPessoaPapelTela &ATela) const
{
    return ChaveDocumento(ATela.TipoPessoaSelecionado(), ATela.TextoDocumento());
}

TResultadoVerificacaoDocumento TVerificacaoDocumentoPessoa::Verificar(IPessoaPapelTela &ATela,
                                                                      TPessoaPapelAcessoRemoto &AAPI)
{
    return Verificar(ATela, AAPI, false);
}

// AGravando matters only on the foreign road; on the CPF/CNPJ road a remote failure propagates in
// either case.
TResultadoVerificacaoDocumento TVerificacaoDocumentoPessoa::Verificar(IPessoaPapelTela &ATela,
                                                                      TPessoaPapelAcessoRemoto &AAPI,
                                                                      bool AGravando)
{
    const QString texto = ATela.TextoDocumento();
    if (Trim(texto).isEmpty()) {
        // An emptied field passes, but the old key goes with it, so the same document typed again
        // is looked up again.
        FDocumentoVerificado.clear();
        ATela.AtualizarEdicaoTipoPessoa();
        return rvdContinuar;
    }
    // A save that follows a passed check of the field finds the same key and asks nothing more.
    // Another type or document gives a different key and the full check runs.
    if (ChaveAtual(ATela) == FDocumentoVerificado)
        return rvdContinuar;
    if (!ATela.EstrangeiroEscolhido()) {
        const int classe = ClassificarDocumento(texto);
        // A number of class 1 or 2 sets the page type, even back from 3 when the user did not
        // choose that type himself. Other text raises the question only while the type is not 3,
        // so after one Yes a corrected foreign number is not questioned again.
        if (classe == 1 || classe == 2) {
            ATela.DefinirTipoPessoa(classe);
        } else if (ATela.TipoPessoaSelecionado() != 3) {
            // Answering No leaves the text in the field for correction, unlike Recusar, which
            // empties it.
            if (!Confirmar(ATela.JanelaMensagens(), QStringLiteral("Isto não é um CPF nem um CNPJ válido.") +
                                                        Quebra() +
                                                        QStringLiteral("É um documento de estrangeiro?")))
                return rvdInvalido;
            ATela.DefinirTipoPessoa(3);
            ATela.FocarNomeLegal();
        }
    }
    ATela.AtualizarEdicaoTipoPessoa();
    if (ATela.TipoPessoaSelecionado() == 3)
        return VerificarEstrangeiro(ATela, AAPI, NormalizarDocumentoEstrangeiro(texto), AGravando);
    return VerificarCPFouCNPJ(ATela, AAPI, LimparDocumento(texto));
}

// Text and key are cleared together, so the key does not vouch for a document the field no longer
// holds.
TResultadoVerificacaoDocumento TVerificacaoDocumentoPessoa::Recusar(IPessoaPapelTela &ATela)
{
    ATela.LimparTextoDocumento();
    FDocumentoVerificado.clear();
    return rvdInvalido;
}

// The page state decides what a match means: while editing, another person's document is refused;
// while including, it leads to a question; in any other state it passes without its key being
// stored.
TResultadoVerificacaoDocumento TVerificacaoDocumentoPessoa::VerificarCPFouCNPJ(IPessoaPapelTela &ATela,
                                                                               TPessoaPapelAcessoRemoto &AAPI,
                                                                               const QString &ADocumento)
{
    const TPessoaResultadoLocalizacao localizada = AAPI.LocalizarPorDocumento(ADocumento);
    if (localizada.Situacao == slpNaoEncontrada) {
        FDocumentoVerificado = ChaveAtual(ATela);
        return rvdContinuar;
    }
    const QString nome = NomeParaTexto(localizada.NomeLegal, localizada.NomeExibicao, localizada.Id);
    const TEstadoCrud estado = ATela.EstadoTela();
    if (estado == ecEditando) {
        // Finding the record being edited is no conflict: person 7 saved with an unchanged
        // document gets Id 7 back and passes.
        if (localizada.Id == ATela.IdPessoaAtual()) {
            FDocumentoVerificado = ChaveAtual(ATela);
            return rvdContinuar;
        }
        // No key is stored before this refusal, so another attempt with the same document is
        // looked up and refused again.
        throw EInvalidOpException(Formatar(QStringLiteral("Este CPF/CNPJ já está sendo usado por \"%s\" "
                                                          "(código %d).") +
                                               Quebra() +
                                               QStringLiteral("Informe outro documento ou deixe o campo em "
                                                              "branco para salvar."),
                                           nome, localizada.Id));
    }
    if (estado != ecIncluindo)
        return rvdContinuar;

    const TTextosSituacao textos = TextosDaSituacao(localizada.Situacao, true);
    if (textos.Mensagem.isEmpty())
        throw EInvalidOpException(QStringLiteral("A situação do CPF/CNPJ localizado é inválida."));
    if (!Confirmar(ATela.JanelaMensagens(), Formatar(textos.Pergunta, nome, localizada.Id)))
        return Recusar(ATela);
    // The server is called before the page changes. If the call throws, the typed record stays on
    // the page and no key is stored, so the next check asks again.
    const TPessoa pessoa = PessoaDaSituacao(AAPI, localizada.Situacao, localizada.Id);
    ATela.ExibirPessoaExistente(pessoa, textos.Mensagem);
    MarcarPessoaExibida(pessoa);
    return rvdRegistroExibido;
}

TResultadoVerificacaoDocumento
TVerificacaoDocumentoPessoa::VerificarEstrangeiro(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                                                  const QString &ADocumento, bool AGravando)
{
    // The form is checked before the lookup, so a malformed number is not sent and leaves the
    // stored key as it was.
    if (!EhDocumentoEstrangeiroValido(ADocumento))
        throw EInvalidOpException(Formatar(QStringLiteral("O documento estrangeiro deve ter de %d a %d "
                                                          "caracteres, usando somente letras, números e os "
                                                          "sinais : . + - / ( )."),
                                           TamanhoMinimoDocumentoEstrangeiro,
                                           TamanhoMaximoDocumentoEstrangeiro));
    const QList<TPessoaSugestao> encontradas = AAPI.LocalizarPorDocumentoEstrangeiro(ADocumento);
    // A foreign number may belong to people of different countries: it passes at once, whatever was found.
    FDocumentoVerificado = ChaveAtual(ATela);
    QList<TPessoaSugestao> outras;
    QString lista;
    for (const TPessoaSugestao &sugestao : encontradas) {
        // The page's own person is left out, so editing a record does not warn about itself. The
        // list text and the collection grow together and name the same people.
        if (sugestao.Id == ATela.IdPessoaAtual())
            continue;
        outras.append(sugestao);
        lista += Quebra() + Formatar(QStringLiteral("• %s (código %d) – %s"), sugestao.NomeLegal, sugestao.Id,
                                     TextoSituacaoPessoa(FNomePapel, sugestao.Situacao));
    }
    if (outras.isEmpty())
        return rvdContinuar;
    const TEstadoCrud estado = ATela.EstadoTela();
    if (estado == ecIncluindo) {
        const bool abrir = Confirmar(
            ATela.JanelaMensagens(),
            QStringLiteral("Este documento estrangeiro já está no cadastro de:") + lista + Quebra() +
                Quebra() + QStringLiteral("O mesmo número pode ser de outra pessoa, em outro país.") +
                Quebra() + QStringLiteral("Deseja abrir um desses cadastros?") + Quebra() +
                QStringLiteral("Se escolher Não, o cadastro novo continua."));
        if (!abrir) {
            ATela.FocarNomeLegal();
            return rvdContinuar;
        }
        // A single match goes straight to its own question, while several need a choice from the
        // list first.
        if (outras.size() == 1) {
            if (!AGravando) {
                UsarPessoaSugerida(ATela, AAPI, outras.first());
            } else {
                // Going on after a failed link would create a second person with the document of the one
                // the person chose to link: the failure ends the save, as on the CPF/CNPJ road, and the
                // next save asks again.
                try {
                    AbrirPessoaSugerida(ATela, AAPI, outras.first());
                } catch (const EHTTPErro &) {
                    FDocumentoVerificado.clear();
                    throw;
                }
            }
            // Opening reports no outcome, so the page state tells it: ecVisualizando means the
            // person is now shown. Otherwise the user declined the second question or, outside a
            // save, the link failed with an error box, and the new record goes on.
            return ATela.EstadoTela() == ecVisualizando ? rvdRegistroExibido : rvdContinuar;
        }
        ATela.ExibirSugestoesDocumento(outras);
        // The key is already stored, so this outcome stops a save only once: saving again with the
        // same document and no pick gets rvdContinuar.
        return rvdEscolhaPendente;
    }
    if (estado == ecEditando)
        MostrarInformacao(ATela.JanelaMensagens(),
                          QStringLiteral("Este documento estrangeiro também está no cadastro de:") + lista +
                              Quebra() + Quebra() +
                              QStringLiteral("O mesmo número pode ser de outra pessoa, em outro país. ") +
                              QStringLiteral("Confira se não é a mesma pessoa."));
    return rvdContinuar;
}

void TVerificacaoDocumentoPessoa::ExigirParaGravar(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI)
{
    switch (Verificar(ATela, AAPI, true)) {
    case rvdContinuar:
        return;
    // Here the user has only answered No to a question, so the exception is what tells the save
    // why it stops.
    case rvdInvalido:
        throw EInvalidOpException(QStringLiteral("Corrija o documento ou deixe o campo em branco."));
    case rvdRegistroExibido:
    case rvdEscolhaPendente:
        break;
    }
    // The page already shows the existing person, or waits for a choice in the list: the save ends here
    // without a word and without a change of state.
    throw EAbort();
}

// Only EHTTPErro ends in the box; the exception for an invalid situation still reaches the caller.
// The page keeps its record after a failure because AbrirPessoaSugerida calls the server before
// showing anything.
void TVerificacaoDocumentoPessoa::UsarPessoaSugerida(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                                                     const TPessoaSugestao &ASugestao)
{
    try {
        AbrirPessoaSugerida(ATela, AAPI, ASugestao);
    } catch (const EHTTPErro &E) {
        MostrarErro(ATela.JanelaMensagens(), E.Message());
    }
}

void TVerificacaoDocumentoPessoa::AbrirPessoaSugerida(IPessoaPapelTela &ATela, TPessoaPapelAcessoRemoto &AAPI,
                                                      const TPessoaSugestao &ASugestao)
{
    // A pick that arrives after the page has left the including state is ignored, so it cannot
    // replace a record being shown or edited.
    if (ATela.EstadoTela() != ecIncluindo)
        return;
    const QString nome = NomeParaTexto(ASugestao.NomeLegal, ASugestao.NomeExibicao, ASugestao.Id);
    const TTextosSituacao textos = TextosDaSituacao(ASugestao.Situacao, false);
    if (textos.Mensagem.isEmpty())
        throw EInvalidOpException(QStringLiteral("A situação da Pessoa selecionada é inválida."));
    if (!textos.Pergunta.isEmpty() &&
        !Confirmar(ATela.JanelaMensagens(), Formatar(textos.Pergunta, nome, ASugestao.Id))) {
        ATela.FocarNomeLegal();
        return;
    }
    // Filled inside the busy step and read right after it, so ComProcessamento must finish the
    // action before returning and let its exceptions through; otherwise an empty person would be
    // shown.
    TPessoa pessoa;
    ATela.ComProcessamento([&] { pessoa = PessoaDaSituacao(AAPI, ASugestao.Situacao, ASugestao.Id); });
    ATela.ExibirPessoaExistente(pessoa, textos.Mensagem);
    MarcarPessoaExibida(pessoa);
}

// The server's values go through the same ChaveDocumento as typed text, so the key matches
// ChaveAtual while the page shows that type and document, and leaving the field triggers no
// lookup.
void TVerificacaoDocumentoPessoa::MarcarPessoaExibida(const TPessoa &APessoa)
{
    FDocumentoVerificado = ChaveDocumento(
        APessoa.TipoPessoa, APessoa.TipoPessoa == 3 ? APessoa.DocumentoEstrangeiro : APessoa.CPFouCNPJ);
}
