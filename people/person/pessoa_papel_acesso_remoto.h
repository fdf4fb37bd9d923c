#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "people/person/pessoa_acesso_remoto.h"

#include <memory>

// A person in one role ("/clientes", "/fornecedores", "/colaboradores"): every operation checks the session,
// then its id, then calls the person resource under the role's route with the session's credentials.
class TPessoaPapelAcessoRemoto : public TAcessoRemotoBase
{
public:
    virtual ~TPessoaPapelAcessoRemoto() = default;

    // An id below 1 raises "A pessoa deve ser informada.".
    virtual TPessoa AssociarPessoa(int AIdPessoa);
    // An id below 1 raises the role's "<Article> <role> deve ser informado." (also Excluir and Obter).
    virtual TPessoa Atualizar(int AIdPessoa, const TPessoaGravacao &ADados);
    virtual TPessoa Criar(const TPessoaGravacao &ADados);
    virtual void Excluir(int AIdPessoa);
    virtual TPessoaPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa,
                                 bool ASomenteAtivos);
    virtual TPessoaResultadoLocalizacao LocalizarPorDocumento(const QString &ACPFouCNPJ);
    virtual QList<TPessoaSugestao> LocalizarPorDocumentoEstrangeiro(const QString &ADocumentoEstrangeiro);
    virtual TPessoa Obter(int AIdPessoa);
    virtual QList<TPessoaSugestao> SugerirPessoas(const QString &APesquisa);

    const QString &IdentificacaoPapel() const { return FIdentificacaoPapel; }
    const QString &RotaBase() const { return FRotaBase; }

protected:
    // Each text must not be blank once trimmed (EArgumentException naming the parameter, in this order).
    TPessoaPapelAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto,
                             const QString &ARotaBase, const QString &AArtigoPapel,
                             const QString &ANomePapel);

    // What the role adds to the body of a write and reads from every answer that carries the person; the
    // plain role adds nothing.
    virtual TComplementoPessoa Complemento() { return {}; }
    // The role's one-shot write data, dropped once a write has gone to the server, whatever its outcome.
    virtual void DescartarPendentes() {}

private:
    TPessoa Gravar(const std::function<TPessoa(const TComplementoPessoa &)> &AEnviar);
    void ExigirIdPapel(int AIdPessoa) const;

    QString FIdentificacaoPapel;
    std::unique_ptr<TPessoaAcessoRemoto> FPessoaAPI;
    QString FRotaBase;
};
