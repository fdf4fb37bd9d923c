/*
 * Wraps a single fetch behind the readers: each of them calls CarregarAtivos first, so callers
 * need no particular order of calls.
 */
#include "catalog/cadastro_simples_opcoes_ativas.h"

#include "framework/base/excecoes.h"

TCadastroSimplesOpcoesAtivas::TCadastroSimplesOpcoesAtivas(std::unique_ptr<TCadastroSimplesAcessoRemoto> AAPI,
                                                           const QString &AMensagemSemItens)
    : FAPI(std::move(AAPI))
    , FMensagemSemItens(AMensagemSemItens)
{
    if (!FAPI)
        throw EArgumentNilException(QStringLiteral("AAPI"));
}

TCadastroSimplesOpcoesAtivas::~TCadastroSimplesOpcoesAtivas() = default;

void TCadastroSimplesOpcoesAtivas::CarregarAtivos()
{
    if (FCarregado)
        return;
    // The flag is set only after Listar returns, so an exception leaves it false. An empty answer
    // sets it as well, and later calls keep that empty list without asking again.
    FItens = FAPI->Listar(QString(), true);
    FCarregado = true;
}

QList<TCadastroSimplesItem> TCadastroSimplesOpcoesAtivas::Itens()
{
    CarregarAtivos();
    return FItens;
}

TCadastroSimplesItem TCadastroSimplesOpcoesAtivas::PrimeiroItem()
{
    CarregarAtivos();
    if (FItens.isEmpty())
        throw EInvalidOpException(FMensagemSemItens);
    return FItens.first();
}

bool TCadastroSimplesOpcoesAtivas::TemItens()
{
    CarregarAtivos();
    return !FItens.isEmpty();
}
