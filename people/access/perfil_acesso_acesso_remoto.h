#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "people/access/perfil_acesso_tipos.h"

// Access profiles ("/perfis-acesso") and the permissions a profile may hold, company-scoped and synchronous.
class TPerfilAcessoAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TPerfilAcesso Criar(const TPerfilAcessoGravacao &ADados);
    // An id below 1 raises "O perfil deve ser informado." before anything is sent (also Excluir and Obter).
    TPerfilAcesso Atualizar(int AIdPerfil, const TPerfilAcessoGravacao &ADados);
    void Excluir(int AIdPerfil);
    TPerfilAcesso Obter(int AIdPerfil);
    // Page and page size go as given; the search text URL-encoded, untrimmed.
    TPerfilAcessoPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa);
    // In the server's order, which the profile page groups by.
    QList<TPerfilAcessoPermissao> ListarOpcoesPermissao();

    // The profile body: "versao" after "permissoes" only when AIncluirVersao (an update), and always then.
    static QString DadosJSON(const TPerfilAcessoGravacao &ADados, bool AIncluirVersao);
};

// The readers of one permission and one profile (AResposta names the answer in the errors of its list).
TPerfilAcessoPermissao LerPerfilAcessoPermissaoJSON(const TJSONValor &AObjeto);
TPerfilAcesso LerPerfilAcessoJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
