/*
 * Table-driven tests for the check of a person's document (CPF, CNPJ or foreign document) behind a
 * role page, here the Cliente role. TAmbiente wires the real TVerificacaoDocumentoPessoa to a fake
 * page and a fake role client, both loaded from one TCaso. Dialog answers are queued before the
 * check runs, because it asks its questions while it runs. Afterwards the tests compare the
 * recorded calls, questions and page events in order, along with the final type, text and verified
 * key. verificar() covers leaving the field, antesDeGravar() replays some of the same cases
 * through the check before a save, and usarSugestao() covers picking a suggestion.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/sessao_interfaces.h"
#include "people/person/pessoa_papel_acesso_remoto.h"
#include "people/person/verificacao_documento.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_verificacao_documento {

namespace {

// Session context with constant answers, always authenticated, so the role client can be built
// without a login.
class TContextoParado final : public ISessaoContextoAutenticado
{
public:
    QString ObterTokenAcesso() override { return u"t"_s; }
    int ObterIdEmpresa() override { return 3; }
    int ObterIdUnidadeOper() override { return 14; }
    bool PossuiAcessoEContexto() override { return true; }
    bool EstaAutenticado() override { return true; }
};

// The role client as the check sees it: what the lookups answer is set by the test; every call is written
// down in order.
class TPapelTeste final : public TPessoaPapelAcessoRemoto
{
public:
    // The base class gets its own stopped context and the Cliente settings. The article "O" and
    // the noun "cliente" are the Portuguese wording for the role.
    explicit TPapelTeste(THTTP *AHTTP)
        : TPessoaPapelAcessoRemoto(AHTTP, std::make_shared<TContextoParado>(), u"/clientes"_s, u"O"_s,
                                   u"cliente"_s)
    {}

    // The argument is recorded but does not influence the answer. Expecting "localizar
    // 52998224725" after typing 529.982.247-25 therefore proves that the mask is removed before
    // the lookup.
    TPessoaResultadoLocalizacao LocalizarPorDocumento(const QString &ACPFouCNPJ) override
    {
        Chamadas.append(u"localizar "_s + ACPFouCNPJ);
        return Localizada;
    }
    QList<TPessoaSugestao> LocalizarPorDocumentoEstrangeiro(const QString &ADocumento) override
    {
        Chamadas.append(u"estrangeiro "_s + ADocumento);
        return Estrangeiras;
    }
    // The call is written down before the simulated failure is thrown, so a failed link still
    // shows up in Chamadas. Linking and reactivating both arrive here.
    TPessoa AssociarPessoa(int AIdPessoa) override
    {
        Chamadas.append(u"associar "_s + QString::number(AIdPessoa));
        if (FalharGravacao)
            throw EHTTPErro(u"Sem conexão com o servidor."_s, 0, u"CONEXAO"_s, QString());
        return Pessoa(AIdPessoa);
    }
    // Ignores FalharGravacao: opening an existing record succeeds even in a case where linking
    // fails.
    TPessoa Obter(int AIdPessoa) override
    {
        Chamadas.append(u"obter "_s + QString::number(AIdPessoa));
        return Pessoa(AIdPessoa);
    }

    // Whatever the id, the person comes back as type 1 with the same CPF. The expected key after
    // showing a person depends on this: it is "1:52998224725" even when the search began with a
    // foreign document.
    static TPessoa Pessoa(int AId)
    {
        TPessoa pessoa;
        pessoa.Id = AId;
        pessoa.TipoPessoa = 1;
        pessoa.CPFouCNPJ = u"52998224725"_s;
        return pessoa;
    }

    // Answer to the CPF/CNPJ lookup, filled by TAmbiente from the case. Estrangeiras below plays
    // the same part for foreign documents.
    TPessoaResultadoLocalizacao Localizada;
    QList<TPessoaSugestao> Estrangeiras;
    QStringList Chamadas;
    // Read by AssociarPessoa only, so lookups keep answering when it is set.
    bool FalharGravacao = false;
};

// The page as the check moves it; the events it sees are written down in order.
class TTelaTeste final : public IPessoaPapelTela
{
public:
    TEstadoCrud EstadoTela() const override { return Estado; }
    int IdPessoaAtual() const override { return IdAtual; }
    bool EstrangeiroEscolhido() const override { return Estrangeiro; }
    int TipoPessoaSelecionado() const override { return Tipo; }
    // The change leaves no event, so a type switched by the check is seen through TipoFinal
    // instead.
    void DefinirTipoPessoa(int ATipo) override { Tipo = ATipo; }
    QString TextoDocumento() const override { return Documento; }
    void LimparTextoDocumento() override { Documento.clear(); }
    // Does nothing and records nothing, so calls to it do not appear in Eventos.
    void AtualizarEdicaoTipoPessoa() override {}
    void FocarNomeLegal() override { Eventos.append(u"foco no nome"_s); }
    // Moves the page to viewing and adopts the id, but leaves Tipo and Documento alone. That is
    // why cases that open a person from a foreign document still expect TipoFinal 3 and the typed
    // text.
    void ExibirPessoaExistente(const TPessoa &APessoa, const QString &AMensagem) override
    {
        Estado = ecVisualizando;
        IdAtual = APessoa.Id;
        Eventos.append(u"exibida "_s + QString::number(APessoa.Id) + u": "_s + AMensagem);
    }
    // Records just the number of suggestions, so two people give "sugestões 2".
    void ExibirSugestoesDocumento(const QList<TPessoaSugestao> &ASugestoes) override
    {
        Eventos.append(u"sugestões "_s + QString::number(ASugestoes.size()));
    }
    // The event is written before the action runs, which puts "processando" ahead of any "exibida"
    // in the expected list. An exception from the action passes straight through to the caller.
    void ComProcessamento(const std::function<void()> &AAcao) override
    {
        Eventos.append(u"processando"_s);
        AAcao();
    }
    QWidget *JanelaMensagens() const override { return nullptr; }

    // The defaults describe a new, unsaved person: including, id 0 and no type chosen yet.
    TEstadoCrud Estado = ecIncluindo;
    int IdAtual = 0;
    bool Estrangeiro = false;
    int Tipo = 0;
    QString Documento;
    QStringList Eventos;
};

// Each suggestion carries the same foreign document, so cases tell people apart by id, name and
// situation.
TPessoaSugestao Sugestao(int AId, const QString &ANome, TPessoaSituacaoLocalizacao ASituacao)
{
    TPessoaSugestao sugestao;
    sugestao.Id = AId;
    sugestao.NomeLegal = ANome;
    sugestao.Situacao = ASituacao;
    sugestao.DocumentoEstrangeiro = u"AB12345"_s;
    return sugestao;
}

// Typed with its mask on purpose: the expected calls and keys hold the bare digits, while
// DocumentoFinal must keep this exact text.
const QString CPF = u"529.982.247-25"_s;

// One row of the check: the page and server before, the answers given, and everything that must follow.
struct TCaso
{
    // Shown as the QtTest row name and used by antesDeGravar_data() to find the case again, so
    // names must stay unique. Casos() fills this struct with designated initializers, which must
    // follow the declaration order of the fields.
    const char *Nome = "";
    TEstadoCrud Estado = ecIncluindo;
    int IdAtual = 0;
    int Tipo = 0;
    bool Estrangeiro = false;
    QString Documento{};
    // Key held as already verified before the check starts, in the form "type:document", such as
    // "1:52998224725". Empty means nothing has been verified.
    QString Verificado{};
    // Also decides the id the lookup returns: 0 for slpNaoEncontrada and 9 for the other
    // situations.
    TPessoaSituacaoLocalizacao Situacao = slpNaoEncontrada;
    QString NomeLegal = u"Ana Souza"_s;
    QString NomeExibicao{};
    QList<TPessoaSugestao> Estrangeiras{};
    // Answers in the order the questions come, true for Sim. verificar() requires that none is
    // left over, so a question that is not asked fails the case.
    QList<bool> Respostas{};
    bool FalharVinculo = false; // the link answers an error
    // Expected:
    TResultadoVerificacaoDocumento Resultado = rvdContinuar;
    QString Falha{}; // the message of a refusal (EInvalidOpException); the other columns are then not checked
    QStringList Chamadas{};
    QStringList Perguntas{}; // texts, or "*" for any text
    QStringList Eventos{};
    int TipoFinal = 0;
    QString DocumentoFinal{};
    QString VerificadoFinal{};
    // Text of the first information dialog, or empty when none may appear.
    QString Informacao{};
};

// Builds the table anew on each call. The data slots pass an index and the test slots call this
// again to resolve it, so the order must not vary between calls.
QList<TCaso> Casos()
{
    // Key expected once the CPF above is verified: type 1, a colon and the digits without mask.
    const QString chaveCPF = u"1:52998224725"_s;
    const QString semPapel =
        u"A Pessoa \"Ana Souza\" (código 9) já está cadastrada, mas ainda não é Cliente da "
        u"empresa atual.\r\nDeseja vinculá-la como Cliente?"_s;
    const QString ativo =
        u"Já existe o Cliente ativo \"Ana Souza\" (código 9) com este CPF/CNPJ.\r\nDeseja abrir "
        u"o cadastro existente?\r\nSe escolher Não, o CPF/CNPJ será apagado para correção."_s;
    const QString estrangeiro = u"Isto não é um CPF nem um CNPJ válido.\r\nÉ um documento de estrangeiro?"_s;
    // One person who has the role and one who does not, so a single list exercises both status
    // texts.
    const QList<TPessoaSugestao> duas = {Sugestao(9, u"Ana Souza"_s, slpPapelAtivo),
                                         Sugestao(11, u"Anne Smith"_s, slpSemPapel)};
    QList<TCaso> casos;
    // VerificadoFinal is left empty, so the old key has to go, while the three typed spaces remain
    // in the field and nothing is asked of the server.
    casos.append({.Nome = "documento em branco limpa a chave",
                  .Tipo = 1,
                  .Documento = u"   "_s,
                  .Verificado = chaveCPF,
                  .TipoFinal = 1,
                  .DocumentoFinal = u"   "_s});
    // The typed text has a mask and the stored key does not, yet they must match. The empty
    // Chamadas is what proves that the server is left alone.
    casos.append({.Nome = "documento já verificado não consulta de novo",
                  .Tipo = 1,
                  .Documento = CPF,
                  .Verificado = chaveCPF,
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // Tipo starts at 0 and ends at 1: the type is taken from the document itself.
    casos.append({.Nome = "CPF não encontrado passa e escolhe Física",
                  .Documento = CPF,
                  .Chamadas = {u"localizar 52998224725"_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    casos.append({.Nome = "CPF com Jurídica marcada vira Física sem pergunta",
                  .Tipo = 2,
                  .Documento = CPF,
                  .Chamadas = {u"localizar 52998224725"_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // The refused text stays in the field but no key is stored, so the next check asks again.
    // antesDeGravar() relies on that.
    casos.append({.Nome = "inválido e Não ao estrangeiro fica inválido com o texto",
                  .Documento = u"123"_s,
                  .Respostas = {false},
                  .Resultado = rvdInvalido,
                  .Perguntas = {estrangeiro},
                  .DocumentoFinal = u"123"_s});
    // "ab 12345" is looked up as "AB12345", in upper case and without the space, but the field
    // keeps what was typed. After the Sim the type becomes 3.
    casos.append({.Nome = "inválido e Sim: estrangeiro não encontrado",
                  .Documento = u"ab 12345"_s,
                  .Respostas = {true},
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .Perguntas = {estrangeiro},
                  .Eventos = {u"foco no nome"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"ab 12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    // Three characters against a minimum of five. With Falha filled, verificar() compares the
    // message alone and returns before the other columns.
    casos.append({.Nome = "estrangeiro curto demais é recusado sem consulta",
                  .Tipo = 3,
                  .Documento = u"AB1"_s,
                  .Falha = u"O documento estrangeiro deve ter de 5 a 20 caracteres, usando somente letras, "
                           u"números e os sinais : . + - / ( )."_s});
    // The lookup comes first and the link second, with the id that the lookup returned. On this
    // CPF path no "processando" is expected, unlike the foreign document cases.
    casos.append({.Nome = "sem o papel, Sim vincula",
                  .Documento = CPF,
                  .Situacao = slpSemPapel,
                  .Respostas = {true},
                  .Resultado = rvdRegistroExibido,
                  .Chamadas = {u"localizar 52998224725"_s, u"associar 9"_s},
                  .Perguntas = {semPapel},
                  .Eventos = {u"exibida 9: Pessoa vinculada como Cliente com sucesso."_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // The legal name holds only spaces, so the question falls back to the display name, trimmed
    // from " Aninha " to "Aninha". Reactivating uses the same call as linking; only the wording
    // differs.
    casos.append({.Nome = "papel inativo, Sim reativa",
                  .Documento = CPF,
                  .Situacao = slpPapelInativo,
                  .NomeLegal = u"  "_s,
                  .NomeExibicao = u" Aninha "_s,
                  .Respostas = {true},
                  .Resultado = rvdRegistroExibido,
                  .Chamadas = {u"localizar 52998224725"_s, u"associar 9"_s},
                  .Perguntas = {u"O Cliente \"Aninha\" (código 9) está inativo na empresa atual.\r\nDeseja "
                                u"reativá-lo?"_s},
                  .Eventos = {u"exibida 9: Cliente reativado com sucesso."_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // The person already has the role, so the record is fetched with "obter" and no link is made.
    casos.append({.Nome = "papel ativo, Sim abre o cadastro",
                  .Documento = CPF,
                  .Situacao = slpPapelAtivo,
                  .Respostas = {true},
                  .Resultado = rvdRegistroExibido,
                  .Chamadas = {u"localizar 52998224725"_s, u"obter 9"_s},
                  .Perguntas = {ativo},
                  .Eventos = {u"exibida 9: Cadastro existente aberto."_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // With both names empty the question shows "Código 9" instead. Answering Não empties the field
    // and also drops the key of the earlier CPF, so neither the old nor the new document counts as
    // verified.
    casos.append(
        {.Nome = "papel ativo, Não apaga o documento",
         .Documento = CPF,
         .Verificado = u"1:11144477735"_s,
         .Situacao = slpPapelAtivo,
         .NomeLegal = QString(),
         .Respostas = {false},
         .Resultado = rvdInvalido,
         .Chamadas = {u"localizar 52998224725"_s},
         .Perguntas = {u"Já existe o Cliente ativo \"Código 9\" (código 9) com este CPF/CNPJ.\r\nDeseja "
                       u"abrir o cadastro existente?\r\nSe escolher Não, o CPF/CNPJ será apagado para "
                       u"correção."_s},
         .TipoFinal = 1});
    // The page edits person 5 and the lookup finds person 9. The different id leads to a refusal
    // without any question, where a new person in the same situation would be offered the link.
    casos.append({.Nome = "editando, o CPF de outra pessoa é recusado mesmo sem o papel",
                  .Estado = ecEditando,
                  .IdAtual = 5,
                  .Tipo = 1,
                  .Documento = CPF,
                  .Situacao = slpSemPapel,
                  .Falha =
                      u"Este CPF/CNPJ já está sendo usado por \"Ana Souza\" (código 9).\r\nInforme outro "
                      u"documento ou deixe o campo em branco para salvar."_s});
    // The id found, 9, equals the id being edited, so this is the person's own document and not a
    // duplicate.
    casos.append({.Nome = "editando, o próprio CPF passa",
                  .Estado = ecEditando,
                  .IdAtual = 9,
                  .Tipo = 1,
                  .Documento = CPF,
                  .Situacao = slpPapelAtivo,
                  .Chamadas = {u"localizar 52998224725"_s},
                  .TipoFinal = 1,
                  .DocumentoFinal = CPF,
                  .VerificadoFinal = chaveCPF});
    // The only match is the person being edited. Both Perguntas and Informacao stay empty, so no
    // dialog of either kind may appear.
    casos.append({.Nome = "editando, estrangeiro só da própria pessoa não mostra nada",
                  .Estado = ecEditando,
                  .IdAtual = 9,
                  .Tipo = 3,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = {Sugestao(9, u"Ana Souza"_s, slpPapelAtivo)},
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    // Neither match is person 5, so both are listed. While editing this is a notice and not a
    // question: the check continues and the key is stored.
    casos.append({.Nome = "editando, estrangeiro de outras pessoas informa e passa",
                  .Estado = ecEditando,
                  .IdAtual = 5,
                  .Tipo = 3,
                  .Estrangeiro = true,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = duas,
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s,
                  .Informacao =
                      u"Este documento estrangeiro também está no cadastro de:\r\n• Ana Souza (código 9) "
                      u"– Cliente ativo\r\n• Anne Smith (código 11) – Não é Cliente\r\n\r\nO mesmo número "
                      u"pode ser de outra pessoa, em outro país. Confira se não é a mesma pessoa."_s});
    // The digits form a valid CPF, but the explicit choice of foreigner wins: the foreign lookup
    // is used, the type stays 3 and the key begins with "3:".
    casos.append({.Nome = "incluindo, estrangeiro escolhido que é CPF válido não muda o tipo",
                  .Tipo = 3,
                  .Estrangeiro = true,
                  .Documento = u"52998224725"_s,
                  .Chamadas = {u"estrangeiro 52998224725"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"52998224725"_s,
                  .VerificadoFinal = u"3:52998224725"_s});
    // The final key comes from the opened person, type 1 with the CPF set in Pessoa(), and not
    // from the foreign document that was typed. The page fake keeps type 3 and the text because
    // showing a person does not change them there.
    casos.append(
        {.Nome = "incluindo, um estrangeiro encontrado, Sim abre",
         .Tipo = 3,
         .Documento = u"AB12345"_s,
         .Estrangeiras = {Sugestao(9, u"Ana Souza"_s, slpPapelAtivo)},
         .Respostas = {true},
         .Resultado = rvdRegistroExibido,
         .Chamadas = {u"estrangeiro AB12345"_s, u"obter 9"_s},
         .Perguntas = {u"Este documento estrangeiro já está no cadastro de:\r\n• Ana Souza (código 9) – "
                       u"Cliente ativo\r\n\r\nO mesmo número pode ser de outra pessoa, em outro "
                       u"país.\r\nDeseja abrir um desses cadastros?\r\nSe escolher Não, o cadastro novo "
                       u"continua."_s},
         .Eventos = {u"processando"_s, u"exibida 9: Cadastro existente aberto."_s},
         .TipoFinal = 3,
         .DocumentoFinal = u"AB12345"_s,
         .VerificadoFinal = u"1:52998224725"_s});
    // The first Sim accepts opening the record and the second question offers the link. Refusing
    // that one makes no "associar" call and returns to the new person, with the document counted
    // as verified.
    casos.append({.Nome = "incluindo, um sem o papel, Sim e depois Não ao vínculo segue",
                  .Tipo = 3,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = {Sugestao(11, u"Anne Smith"_s, slpSemPapel)},
                  .Respostas = {true, false},
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .Perguntas = {u"*"_s, u"A Pessoa \"Anne Smith\" (código 11) ainda não é Cliente da empresa "
                                        u"atual.\r\nDeseja vinculá-la como Cliente?"_s},
                  .Eventos = {u"foco no nome"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    // Leaving the field: the failure is shown and the new person goes on (the save asks again, below).
    casos.append({.Nome = "incluindo, um sem o papel, Sim e Sim, o vínculo falha e o novo segue",
                  .Tipo = 3,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = {Sugestao(11, u"Anne Smith"_s, slpSemPapel)},
                  .Respostas = {true, true},
                  .FalharVinculo = true,
                  .Chamadas = {u"estrangeiro AB12345"_s, u"associar 11"_s},
                  .Perguntas = {u"*"_s, u"*"_s},
                  .Eventos = {u"processando"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    // Sim cannot open a record yet because there are two, so the list is shown and the result
    // stays pending. The key is stored all the same.
    casos.append({.Nome = "incluindo, vários estrangeiros, Sim deixa a escolha pendente",
                  .Tipo = 3,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = duas,
                  .Respostas = {true},
                  .Resultado = rvdEscolhaPendente,
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .Perguntas = {u"*"_s},
                  .Eventos = {u"sugestões 2"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    casos.append({.Nome = "incluindo, vários estrangeiros, Não continua o novo",
                  .Tipo = 3,
                  .Documento = u"AB12345"_s,
                  .Estrangeiras = duas,
                  .Respostas = {false},
                  .Chamadas = {u"estrangeiro AB12345"_s},
                  .Perguntas = {u"*"_s},
                  .Eventos = {u"foco no nome"_s},
                  .TipoFinal = 3,
                  .DocumentoFinal = u"AB12345"_s,
                  .VerificadoFinal = u"3:AB12345"_s});
    return casos;
}

// A fresh set of page, client and check for one case. HTTP is declared before API because API is
// built with its address; members are created in declaration order and destroyed in reverse.
struct TAmbiente
{
    // Needed to construct the role client. The methods that TPapelTeste overrides answer from
    // memory and do not use it.
    THTTP HTTP{u"http://127.0.0.1:9"_s, 1000, 1000};
    TPapelTeste API{&HTTP};
    TTelaTeste Tela;
    // The role name given here is the one that appears in the expected texts, as in "Cliente
    // reativado com sucesso."
    TVerificacaoDocumentoPessoa Verificacao{u"Cliente"_s};

    // Copies the values it needs and keeps no reference to the case, so a temporary TCaso will do.
    explicit TAmbiente(const TCaso &ACaso)
    {
        Tela.Estado = ACaso.Estado;
        Tela.IdAtual = ACaso.IdAtual;
        Tela.Tipo = ACaso.Tipo;
        Tela.Estrangeiro = ACaso.Estrangeiro;
        Tela.Documento = ACaso.Documento;
        // Loaded through the public setter, as if an earlier check had verified that document.
        Verificacao.DefinirDocumentoVerificado(ACaso.Verificado);
        API.Localizada.Situacao = ACaso.Situacao;
        // A person not found has id 0. Any other situation gets id 9, the code quoted in the
        // expected questions and calls.
        API.Localizada.Id = ACaso.Situacao == slpNaoEncontrada ? 0 : 9;
        API.Localizada.NomeLegal = ACaso.NomeLegal;
        API.Localizada.NomeExibicao = ACaso.NomeExibicao;
        API.Estrangeiras = ACaso.Estrangeiras;
        API.FalharGravacao = ACaso.FalharVinculo;
    }
};

} // namespace

class TTesteVerificacaoDocumento final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this slot once before the first test, so the application identity is set before
    // any TAmbiente creates its THTTP.
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
    }

    // Each row carries an index into Casos(), so TCaso itself does not have to be a type that
    // QtTest can store.
    void verificar_data()
    {
        QTest::addColumn<int>("caso");
        const QList<TCaso> casos = Casos();
        for (int i = 0; i < casos.size(); ++i)
            QTest::newRow(casos.at(i).Nome) << i;
    }
    void verificar()
    {
        QFETCH(int, caso);
        const TCaso c = Casos().at(caso);
        TAmbiente a(c);
        TDialogosRoteirizadosInstalados dialogos;
        // Queued before the check starts, since the dialogs are answered while Verificar() is
        // still running.
        for (bool resposta : c.Respostas)
            resposta ? dialogos->ResponderSim() : dialogos->ResponderNao();

        TResultadoVerificacaoDocumento resultado = rvdContinuar;
        // Yields the message of the refusal, or the SemExcecao() marker when nothing was thrown,
        // so both outcomes go through one comparison.
        const QString falha =
            MensagemDaFalha<EInvalidOpException>([&] { resultado = a.Verificacao.Verificar(a.Tela, a.API); });
        QCOMPARE(falha, c.Falha.isEmpty() ? SemExcecao() : c.Falha);
        // After a refusal resultado still holds its initial value, so comparing the remaining
        // columns would mean nothing.
        if (!c.Falha.isEmpty())
            return;
        QCOMPARE(int(resultado), int(c.Resultado));
        QCOMPARE(a.API.Chamadas, c.Chamadas);
        QStringList perguntas;
        const QList<TChamadaDialogo> feitas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        // Where the case expects "*", the real text is replaced by "*" before comparing. The
        // number of questions is still checked: with two expected and one asked, the lists differ
        // in length and the case fails.
        for (int i = 0; i < feitas.size(); ++i)
            perguntas.append(i < c.Perguntas.size() && c.Perguntas.at(i) == u"*"_s ? u"*"_s
                                                                                   : feitas.at(i).Texto);
        QCOMPARE(perguntas, c.Perguntas);
        // An answer still queued means that an expected question was not asked.
        QCOMPARE(dialogos->RespostasPendentes(), 0);
        QCOMPARE(a.Tela.Eventos, c.Eventos);
        QCOMPARE(a.Tela.Tipo, c.TipoFinal);
        QCOMPARE(a.Tela.Documento, c.DocumentoFinal);
        QCOMPARE(a.Verificacao.DocumentoVerificado(), c.VerificadoFinal);
        const QList<TChamadaDialogo> informacoes =
            dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(informacoes.isEmpty() ? QString() : informacoes.first().Texto, c.Informacao);
    }

    // Leaving the field twice with the same document asks the server once.
    void duasSaidasUmaConsulta()
    {
        // The default case has type 0 and a person not found. The first check sets the type to 1
        // and stores "1:52998224725", which the second check then matches without a call.
        TCaso c;
        c.Documento = CPF;
        TAmbiente a(c);
        QCOMPARE(int(a.Verificacao.Verificar(a.Tela, a.API)), int(rvdContinuar));
        QCOMPARE(int(a.Verificacao.Verificar(a.Tela, a.API)), int(rvdContinuar));
        QCOMPARE(a.API.Chamadas, QStringList{u"localizar 52998224725"_s});
        // Another document is another key, checked again.
        a.Tela.Documento = u"111.444.777-35"_s;
        // The new digits make the key differ from the stored one, so a second lookup is expected.
        a.Verificacao.Verificar(a.Tela, a.API);
        QCOMPARE(a.API.Chamadas.size(), 2);
    }

    // The check before a save: only "continue" lets the save go on; an invalid document stops it with a
    // message; a record shown or a choice still open end it silently (EAbort), so nothing is written.
    void antesDeGravar_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("falha");
        const QList<TCaso> casos = Casos();
        // Adds a row for the case with this exact name, together with the outcome expected when
        // saving. Only a matching name adds a row, so renaming a case in Casos() means renaming it
        // here too.
        const auto linha = [&casos](const char *ANome, const QString &AFalha) {
            for (int i = 0; i < casos.size(); ++i)
                if (qstrcmp(casos.at(i).Nome, ANome) == 0)
                    QTest::newRow(ANome) << i << AFalha;
        };
        // Rows fall into three outcomes: the save may go on, it stops with a message, or it is
        // aborted silently.
        linha("CPF não encontrado passa e escolhe Física", SemExcecao());
        linha("inválido e Não ao estrangeiro fica inválido com o texto",
              u"Corrija o documento ou deixe o campo em branco."_s);
        linha("papel ativo, Não apaga o documento", u"Corrija o documento ou deixe o campo em branco."_s);
        linha("papel ativo, Sim abre o cadastro", u"abortado"_s);
        linha("incluindo, vários estrangeiros, Sim deixa a escolha pendente", u"abortado"_s);
        linha("incluindo, vários estrangeiros, Não continua o novo", SemExcecao());
        // While saving, the failed link ends the save (nothing written) instead of creating a second person
        // with the document of the one the person chose to link.
        linha("incluindo, um sem o papel, Sim e Sim, o vínculo falha e o novo segue",
              u"Sem conexão com o servidor."_s);
    }
    void antesDeGravar()
    {
        QFETCH(int, caso);
        QFETCH(QString, falha);
        const TCaso c = Casos().at(caso);
        TAmbiente a(c);
        TDialogosRoteirizadosInstalados dialogos;
        for (bool resposta : c.Respostas)
            resposta ? dialogos->ResponderSim() : dialogos->ResponderNao();
        // Starts as "nothing thrown" and is overwritten by whichever handler runs, so a single
        // string column describes every outcome.
        QString obtida = SemExcecao();
        try {
            a.Verificacao.ExigirParaGravar(a.Tela, a.API);
        } catch (const EAbort &) {
            // The silent abort is turned into a fixed word, since what matters is the kind of
            // exception and not its text.
            obtida = u"abortado"_s;
        } catch (const EInvalidOpException &E) {
            obtida = E.Message();
        } catch (const EHTTPErro &E) {
            obtida = E.Message();
        }
        QCOMPARE(obtida, falha);
        // A remote failure is the save's to report (once), and the document is checked again next time.
        if (c.FalharVinculo) {
            QVERIFY(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro).isEmpty());
            // An empty key makes the next check query the server again. When the same failure
            // happens on leaving the field, verificar() expects the key "3:AB12345" instead.
            QCOMPARE(a.Verificacao.DocumentoVerificado(), QString());
        }
        // A save that waits for a choice leaves the page in its editing state.
        if (c.Resultado == rvdEscolhaPendente)
            QCOMPARE(int(a.Tela.Estado), int(ecIncluindo));
        // A refused document stays refused at the next save, unless it was emptied.
        if (c.Resultado == rvdInvalido && !c.DocumentoFinal.isEmpty()) {
            // "123" is still in the field and was not stored as verified, so the foreigner
            // question comes back and needs a new answer.
            dialogos->ResponderNao();
            QCOMPARE(
                MensagemDaFalha<EInvalidOpException>([&] { a.Verificacao.ExigirParaGravar(a.Tela, a.API); }),
                u"Corrija o documento ou deixe o campo em branco."_s);
        }
        // Here the Não has already emptied the field, and a blank document does not hold back the
        // save.
        if (c.Resultado == rvdInvalido && c.DocumentoFinal.isEmpty())
            QCOMPARE(
                MensagemDaFalha<EInvalidOpException>([&] { a.Verificacao.ExigirParaGravar(a.Tela, a.API); }),
                SemExcecao());
    }

    // A suggestion picked from the list: the question by situation, the call under the busy state, the
    // person shown; No or a failed call leave the page as it was.
    void usarSugestao_data()
    {
        QTest::addColumn<int>("situacao");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<bool>("falhar");
        QTest::addColumn<QStringList>("chamadas");
        QTest::addColumn<QStringList>("eventos");
        QTest::addColumn<QString>("erro");
        // An empty list, as in the rows for an active role and for a page outside inclusion, means
        // that no question may be asked at all.
        const QList<bool> sim{true};
        const QList<bool> nao{false};
        QTest::newRow("sem o papel, Sim vincula")
            << int(slpSemPapel) << int(ecIncluindo) << sim << false << QStringList{u"associar 11"_s}
            << QStringList{u"processando"_s, u"exibida 11: Pessoa vinculada como Cliente com sucesso."_s}
            << QString();
        QTest::newRow("inativo, Sim reativa")
            << int(slpPapelInativo) << int(ecIncluindo) << sim << false << QStringList{u"associar 11"_s}
            << QStringList{u"processando"_s, u"exibida 11: Cliente reativado com sucesso."_s} << QString();
        // Não makes no call and shows no busy state; the focus goes back to the name so that the
        // new person can go on.
        QTest::newRow("inativo, Não volta ao nome")
            << int(slpPapelInativo) << int(ecIncluindo) << nao << false << QStringList()
            << QStringList{u"foco no nome"_s} << QString();
        // Picking from the list already states the wish to open the record, so an active person is
        // fetched straight away.
        QTest::newRow("ativo abre sem perguntar")
            << int(slpPapelAtivo) << int(ecIncluindo) << QList<bool>() << false << QStringList{u"obter 11"_s}
            << QStringList{u"processando"_s, u"exibida 11: Cadastro existente aberto."_s} << QString();
        // "processando" appears without an "exibida" after it: the call began under the busy state
        // and failed, and the error is shown in a dialog instead of reaching the caller.
        QTest::newRow("falha da API mostra o erro e fica")
            << int(slpSemPapel) << int(ecIncluindo) << sim << true << QStringList{u"associar 11"_s}
            << QStringList{u"processando"_s} << u"Sem conexão com o servidor."_s;
        // A suggestion makes sense only while including. In any call made during editing, the test
        // expects no call, event or error.
        QTest::newRow("fora da inclusão nada") << int(slpPapelAtivo) << int(ecEditando) << QList<bool>()
                                               << false << QStringList() << QStringList() << QString();
    }
    void usarSugestao()
    {
        QFETCH(int, situacao);
        QFETCH(int, estado);
        QFETCH(QList<bool>, respostas);
        QFETCH(bool, falhar);
        QFETCH(QStringList, chamadas);
        QFETCH(QStringList, eventos);
        QFETCH(QString, erro);
        TAmbiente a(TCaso{});
        // Set after construction because the default case always starts in inclusion.
        a.Tela.Estado = TEstadoCrud(estado);
        a.API.FalharGravacao = falhar;
        TDialogosRoteirizadosInstalados dialogos;
        for (bool resposta : respostas)
            resposta ? dialogos->ResponderSim() : dialogos->ResponderNao();
        a.Verificacao.UsarPessoaSugerida(a.Tela, a.API,
                                         Sugestao(11, u"Anne Smith"_s, TPessoaSituacaoLocalizacao(situacao)));
        QCOMPARE(a.API.Chamadas, chamadas);
        QCOMPARE(a.Tela.Eventos, eventos);
        QCOMPARE(dialogos->RespostasPendentes(), 0);
        const QList<TChamadaDialogo> erros = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
        QCOMPARE(erros.isEmpty() ? QString() : erros.first().Texto, erro);
        // The page moves to viewing only if a call was made and succeeded. "inativo, Não" has no
        // calls and "falha da API" failed, so both must keep their starting state.
        QCOMPARE(int(a.Tela.Estado), falhar ? estado : (chamadas.isEmpty() ? estado : int(ecVisualizando)));

        // Back to inclusion, because an earlier success left the page in viewing and the
        // suggestion would then not be considered. A person "not found" cannot be in a list of
        // suggestions, so that situation has to be refused with an exception.
        a.Tela.Estado = ecIncluindo;
        TPessoaSugestao invalida = Sugestao(11, u"X"_s, slpNaoEncontrada);
        QCOMPARE(MensagemDaFalha<EInvalidOpException>(
                     [&] { a.Verificacao.UsarPessoaSugerida(a.Tela, a.API, invalida); }),
                 u"A situação da Pessoa selecionada é inválida."_s);
    }

    // The key joins the type and the normalized document. Type 0 still yields "0:52998224725",
    // while a foreign document keeps its hyphen: "ab 12-3" becomes "3:AB12-3".
    void chaveDocumento_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("chave");
        QTest::newRow("CPF limpo") << 1 << u" 529.982.247-25 "_s << u"1:52998224725"_s;
        QTest::newRow("sem tipo") << 0 << u"529.982.247-25"_s << u"0:52998224725"_s;
        QTest::newRow("estrangeiro normalizado") << 3 << u"ab 12-3"_s << u"3:AB12-3"_s;
        // Only punctuation and spaces, so nothing remains after normalizing. The key is then
        // wholly empty, not "2:", which is the same value that means nothing verified.
        QTest::newRow("vazio") << 2 << u" ./- "_s << QString();
    }
    void chaveDocumento()
    {
        QFETCH(int, tipo);
        QFETCH(QString, documento);
        QFETCH(QString, chave);
        QCOMPARE(TVerificacaoDocumentoPessoa::ChaveDocumento(tipo, documento), chave);
    }
};

QUELVORA_TESTE_MAIN(tst_verificacao_documento, TTesteVerificacaoDocumento)

} // namespace tst_verificacao_documento

#include "tst_verificacao_documento.moc"
