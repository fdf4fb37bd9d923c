/*
 * Asks the API which companies and units a user may work in, and tells it which pair was chosen.
 * Both requests follow the same path: send with the caller's token, demand status 200, read the
 * body as a JSON object, then copy its members into plain structs. The listing is nested, with one
 * reader per company that in turn runs one reader per unit. Nothing is kept between calls, so the
 * token has to be handed in each time.
 */
#include "framework/session/selecao_empresa_unidade_acesso_remoto.h"

#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"

namespace {

// The current context is advisory: an id of any other JSON type simply means "none".
int InteiroSeNumero(const TJSONValor &AObjeto, QStringView ANome)
{
    const TJSONValor *membro = AObjeto.Membro(ANome);
    qint64 valor = 0;
    // The range is checked on the 64-bit value before the cast: 2147483648 fits in qint64 but not
    // in int, so it gives 0 like a missing id.
    if (membro && membro->EhNumero() && membro->TentarInteiro(valor) && valor >= INT32_MIN &&
        valor <= INT32_MAX)
        return int(valor);
    return 0;
}

// The two lists of the answer: absent or null is the API's fault, told in the caller's words; a member of
// another type is the JSON reader's own error.
TMensagensListaAPI MensagensDaLista(const QString &AAusente, const QString &AItemInvalido)
{
    TMensagensListaAPI mensagens;
    mensagens.Ausente = AAusente;
    mensagens.ItemInvalido = AItemInvalido;
    mensagens.OutroTipoComoAusente = false;
    return mensagens;
}

TSelecaoEmpresaUnidadeOpcaoUnidade LerUnidade(const TJSONValor &AValor)
{
    TSelecaoEmpresaUnidadeOpcaoUnidade unidade;
    unidade.Id = LerInteiroJSON(AValor, QStringLiteral("id"));
    unidade.Codigo = LerTextoJSON(AValor, QStringLiteral("codigo"));
    unidade.Nome = LerTextoJSON(AValor, QStringLiteral("nome"));
    unidade.NomeTipo = LerTextoJSON(AValor, QStringLiteral("tipo"));
    return unidade;
}

// AResposta comes along because the nested "unidades" list is read with the response-level
// helpers, which take the response as well as the JSON value.
TSelecaoEmpresaUnidadeOpcaoEmpresa LerEmpresa(const THTTPResposta &AResposta, const TJSONValor &AValor)
{
    TSelecaoEmpresaUnidadeOpcaoEmpresa empresa;
    empresa.Id = LerInteiroJSON(AValor, QStringLiteral("id"));
    empresa.RazaoSocial = LerTextoJSON(AValor, QStringLiteral("nome_legal"));
    empresa.NomeExibicao = LerTextoJSON(AValor, QStringLiteral("nome_exibicao"));
    empresa.EmpresaPadrao = LerBooleanoJSON(AValor, QStringLiteral("empresa_padrao"));
    // The units have their own messages, so a fault inside one company is not mistaken for a fault
    // in the list of companies.
    const TMensagensListaAPI mensagens =
        MensagensDaLista(QStringLiteral("A API não retornou as unidades da empresa."),
                         QStringLiteral("A API retornou uma unidade inválida."));
    empresa.Units = LerItensDaResposta<TSelecaoEmpresaUnidadeOpcaoUnidade>(
        AResposta, LerListaDaResposta(AResposta, AValor, QStringLiteral("unidades"), mensagens), mensagens,
        LerUnidade);
    return empresa;
}

} // namespace

TSelecaoEmpresaUnidadeAcessoRemoto::TSelecaoEmpresaUnidadeAcessoRemoto(THTTP *AHTTP)
    : FHTTP(AHTTP)
{
    // Refusing null here lets the other methods use FHTTP unchecked. The pointer is not owned, so
    // the client must outlive this object.
    if (!FHTTP)
        throw EArgumentNilException(QStringLiteral("AHTTP"));
}

TSelecaoEmpresaUnidadeOpcoes TSelecaoEmpresaUnidadeAcessoRemoto::Listar(const QString &ATokenAcesso)
{
    const THTTPResposta resposta = FHTTP->GetAutenticado(QStringLiteral("/auth/contextos"), ATokenAcesso);
    ExigirStatus(resposta, 200);
    const TJSONValor corpo =
        LerObjetoDaResposta(resposta, QStringLiteral("A API retornou uma lista de contextos inválida."));

    TSelecaoEmpresaUnidadeOpcoes opcoes;
    // A missing, null or non-object "contexto_atual" leaves both ids at 0, and the listing goes
    // on.
    if (const TJSONValor *atual = corpo.Membro(u"contexto_atual"); atual && atual->EhObjeto()) {
        opcoes.IdEmpresaAtual = InteiroSeNumero(*atual, u"id_empresa");
        opcoes.IdUnidadeAtual = InteiroSeNumero(*atual, u"id_unidade");
    }
    const TMensagensListaAPI mensagens =
        MensagensDaLista(QStringLiteral("A API não retornou as empresas disponíveis."),
                         QStringLiteral("A API retornou uma empresa inválida."));
    // The lambda adapts LerEmpresa, which needs the response too, to a reader that is given only
    // the item.
    opcoes.Empresas = LerItensDaResposta<TSelecaoEmpresaUnidadeOpcaoEmpresa>(
        resposta, LerListaDaResposta(resposta, corpo, QStringLiteral("empresas"), mensagens), mensagens,
        [&resposta](const TJSONValor &AItem) { return LerEmpresa(resposta, AItem); });
    return opcoes;
}

// The result carries the ids the server answered with, not the ones asked for. They are not
// compared here; a caller that needs them equal checks it, as Reautenticar does.
TSelecaoEmpresaUnidadeSelecionada
TSelecaoEmpresaUnidadeAcessoRemoto::Selecionar(const QString &ATokenAcesso, int AIdEmpresa, int AIdUnidade)
{
    TJSONValor pedido = TJSONValor::Objeto();
    pedido.AdicionarMembro(QStringLiteral("id_empresa"), TJSONValor::Inteiro(AIdEmpresa));
    pedido.AdicionarMembro(QStringLiteral("id_unidade"), TJSONValor::Inteiro(AIdUnidade));
    const THTTPResposta resposta = FHTTP->PutAutenticado(
        QStringLiteral("/auth/contexto"), QString::fromLatin1(EscreverJSON(pedido)), ATokenAcesso);
    ExigirStatus(resposta, 200);
    const TJSONValor corpo =
        LerObjetoDaResposta(resposta, QStringLiteral("A API retornou uma seleção de contexto inválida."));

    TSelecaoEmpresaUnidadeSelecionada selecionada;
    selecionada.IdEmpresa = LerInteiroJSON(corpo, QStringLiteral("id_empresa"));
    selecionada.IdUnidade = LerInteiroJSON(corpo, QStringLiteral("id_unidade"));
    // Absent or null permissions give an empty list, while a single item that is not text refuses
    // the whole answer rather than being skipped.
    if (const TJSONValor *permissoes = corpo.Membro(u"permissoes"); permissoes && !permissoes->EhNulo()) {
        for (const TJSONValor &item : LerListaJSON(corpo, QStringLiteral("permissoes")).Itens()) {
            if (!item.EhTexto())
                LevantarRespostaInvalida(resposta, QStringLiteral("A API retornou uma permissão inválida."));
            selecionada.Permissoes.append(item.ValorTexto());
        }
    }
    return selecionada;
}
