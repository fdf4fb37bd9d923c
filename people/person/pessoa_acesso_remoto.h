#pragma once

#include "framework/http/http.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"
#include "people/person/pessoa_tipos.h"

#include <functional>

// The route without the "/" characters at its end.
QString RotaSemBarrasFinais(QString ARota);

// What a role adds to a person's write and read: members appended at the end of the body, and its own data
// read from the same answer after the person.
struct TComplementoPessoa
{
    std::function<void(TJSONValor &ACorpo)> Escrever;
    std::function<void(const THTTPResposta &AResposta, const TJSONValor &ACorpo)> Ler;
};

// The person resource under any route ("/clientes", "/vendas/opcoes-clientes", ...). It knows no session and
// no route of its own: every operation receives the route and the credentials from its caller. Trailing "/"
// of the route are removed; any status but the expected one is the response's own error.
class TPessoaAcessoRemoto final
{
public:
    // A null AHTTP raises EArgumentNilException "AHTTP".
    explicit TPessoaAcessoRemoto(THTTP *AHTTP);

    TPessoa Criar(const QString &ARota, const TCredenciaisAcesso &ACredenciais, const TPessoaGravacao &ADados,
                  const TComplementoPessoa &AComplemento = {});
    TPessoa Atualizar(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int AIdPessoa,
                      const TPessoaGravacao &ADados, const TComplementoPessoa &AComplemento = {});
    TPessoa Obter(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int AIdPessoa,
                  const TComplementoPessoa &AComplemento = {});
    void Excluir(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int AIdPessoa);
    // Page and page size go as given; the search text URL-encoded as given.
    TPessoaPagina Listar(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int APagina,
                         int ATamanhoPagina, const QString &APesquisa, bool ASomenteAtivos);
    TPessoa AssociarPessoa(const QString &ARota, const TCredenciaisAcesso &ACredenciais, int AIdPessoa,
                           const TComplementoPessoa &AComplemento = {});
    TPessoaResultadoLocalizacao LocalizarPorDocumento(const QString &ARota,
                                                      const TCredenciaisAcesso &ACredenciais,
                                                      const QString &ACPFouCNPJ);
    QList<TPessoaSugestao> LocalizarPorDocumentoEstrangeiro(const QString &ARota,
                                                            const TCredenciaisAcesso &ACredenciais,
                                                            const QString &ADocumentoEstrangeiro);
    QList<TPessoaSugestao> SugerirPessoas(const QString &ARota, const TCredenciaisAcesso &ACredenciais,
                                          const QString &APesquisa);

    // The person body: "versao" only when AIncluirVersao (an update), after "ativo".
    static TJSONValor DadosObjetoJSON(const TPessoaGravacao &ADados, bool AIncluirVersao);
    static QString DadosJSON(const TPessoaGravacao &ADados, bool AIncluirVersao);
    static QString EstadoRegistroJSON(TPessoaEstadoEdicaoRegistro AEstado);
    // The person reader of every answer that carries one person.
    static TPessoa LerPessoa(const THTTPResposta &AResposta);

private:
    TPessoa EnviarPessoa(TVerboAPI AVerbo, const QString &ACaminho, const TCredenciaisAcesso &ACredenciais,
                         int AStatusEsperado, const TJSONValor *ACorpo,
                         const TComplementoPessoa &AComplemento);

    THTTP *FHTTP = nullptr; // the session's client, not owned
};

// The readers of the other answers about persons: one line of a list page, the suggestions (and the lookup by
// foreign document) and the lookup by CPF or CNPJ.
TPessoaItemListagem LerPessoaItemListagemJSON(const TJSONValor &AObjeto);
QList<TPessoaSugestao> LerPessoaSugestoesDaResposta(const THTTPResposta &AResposta);
TPessoaResultadoLocalizacao LerPessoaLocalizacaoDaResposta(const THTTPResposta &AResposta);
