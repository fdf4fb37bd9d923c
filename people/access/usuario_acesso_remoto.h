#pragma once

#include "framework/session/acesso_remoto_base.h"
#include "people/access/usuario_tipos.h"

// The ERP's users ("/usuarios"), company-scoped and synchronous. Users are never deleted, only deactivated
// or blocked.
class TUsuarioAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TUsuario Criar(const TUsuarioGravacao &ADados);
    // An id below 1 raises "O usuário deve ser informado." before anything is sent (also Obter).
    TUsuario Atualizar(int AIdUsuario, const TUsuarioGravacao &ADados);
    TUsuario Obter(int AIdUsuario);
    // Page and page size go as given; the search text URL-encoded, untrimmed.
    TUsuarioPagina Listar(int APagina, int ATamanhoPagina, const QString &APesquisa);
    // The companies, units, sales channels and profiles that may be granted.
    TUsuarioOpcoesAcesso ListarOpcoesAcesso();

    // The user body: "senha_inicial" always, "versao" only when AIncluirVersao (an update), and always then.
    static QString DadosJSON(const TUsuarioGravacao &ADados, bool AIncluirVersao);
};

// The readers of one user (AResposta names the answer in the errors of its lists) and of the access options.
TUsuario LerUsuarioJSON(const THTTPResposta &AResposta, const TJSONValor &AObjeto);
TUsuarioOpcoesAcesso LerUsuarioOpcoesAcessoDaResposta(const THTTPResposta &AResposta);
