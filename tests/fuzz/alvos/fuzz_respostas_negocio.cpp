/*
 * Runs one reader, picked from a fixed table, over a response built from the input and requires
 * the same outcome on a second read and on a read of the re-encoded JSON. Small factory functions
 * wrap readers of differing signatures into one record type, so the table can hold them side by
 * side. The entry point picks a record, wraps the payload as a 200 response and hands both to a
 * single dispatch function, which turns the read into a comparable outcome. The values read are
 * dropped; what gets compared is the outcome object. The table is built once and shared by later
 * inputs, so its order is part of the input format.
 */
#include "catalog/cadastro_simples_acesso_remoto.h"
#include "catalog/canal_venda_acesso_remoto.h"
#include "catalog/categoria_produto_acesso_remoto.h"
#include "catalog/condicao_pagamento_acesso_remoto.h"
#include "catalog/configuracao_venda_acesso_remoto.h"
#include "catalog/forma_pagamento_acesso_remoto.h"
#include "catalog/funcao_operacional_acesso_remoto.h"
#include "catalog/instituicao_financeira_acesso_remoto.h"
#include "catalog/marca_produto_acesso_remoto.h"
#include "catalog/motivo_bonificacao_venda_acesso_remoto.h"
#include "catalog/motivo_encerramento_pedido_venda_acesso_remoto.h"
#include "catalog/motivo_estorno_financeiro_acesso_remoto.h"
#include "catalog/motivo_estorno_venda_acesso_remoto.h"
#include "catalog/produto_acesso_remoto.h"
#include "catalog/produto_atributo_acesso_remoto.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "catalog/tipo_contato_acesso_remoto.h"
#include "catalog/tipo_endereco_acesso_remoto.h"
#include "catalog/unidade_medida_acesso_remoto.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "people/access/perfil_acesso_acesso_remoto.h"
#include "people/access/usuario_acesso_remoto.h"
#include "people/person/pessoa_acesso_remoto.h"
#include "people/places/cep_acesso_remoto.h"
#include "people/places/geografia_acesso_remoto.h"
#include "purchasing-stock/compra_divergencia_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_nfe_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_definicao.h"
#include "purchasing-stock/local_estoque_acesso_remoto.h"
#include "purchasing-stock/produto_lote_acesso_remoto.h"
#include "purchasing-stock/tipo_local_estoque_acesso_remoto.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_dados_auxiliares_acesso_remoto.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "tests/fuzz/alvos/alvo_fuzz.h"
#include "tests/fuzz/alvos/desfecho_leitura.h"

#include <QList>

#include <functional>

// The business readers of the catalogue, people, sales and purchasing clients over hostile answers. The
// first byte picks the reader (its low seven bits, modulo the table; new readers go at its end so the seeds
// keep their reader) and, for a reader of one record, whether the body is that record or a page of them
// ("dados" and "tem_proxima_pagina"). Only the system's own exceptions may leave a reader, each with a
// message, and an answer reads the same twice and the same once its JSON is written again: a reader depends
// on what the answer says, never on its spelling or on what was read before.

namespace {

using FLeitorObjeto = std::function<void(const THTTPResposta &, const TJSONValor &)>;
using FLeitorResposta = std::function<void(const THTTPResposta &)>;

// Passed wherever a reader or helper here asks for an error text, so a refusal that uses it
// carries the same non-empty message on each read.
const QString CInvalida = QStringLiteral("Resposta inválida.");

// One reader: of one record (read as the body or as each row of a page), or of the whole answer.
struct TLeitorNegocio
{
    // Not owned: the table passes string literals, which live as long as the program. It labels
    // the read in DesfechoDaLeitura.
    const char *Nome;
    // Empty for a reader of the whole answer. Exactly one of the two functions is set, and Ler
    // relies on it: calling an empty std::function throws std::bad_function_call, which is not one
    // of the readers' own errors.
    FLeitorObjeto Objeto;
    // Tested first by Ler; when set, the page choice has no effect on this reader.
    FLeitorResposta Resposta;
};

// Wraps a reader that needs only the JSON object. The response is accepted and ignored so that the
// signature matches FLeitorObjeto.
template<class FLeitor>
TLeitorNegocio Registro(const char *ANome, FLeitor ALer)
{
    // ALer is captured by value because the record outlives this call. The cast to void drops the
    // record read, since only finishing or raising matters.
    return {ANome, [ALer](const THTTPResposta &, const TJSONValor &AObjeto) { (void)ALer(AObjeto); }, {}};
}

// Like Registro, for readers that take the response along with the object. For a page, each row
// comes with the response of the whole page, not one of its own.
template<class FLeitor>
TLeitorNegocio RegistroDaResposta(const char *ANome, FLeitor ALer)
{
    return {
        ANome,
        [ALer](const THTTPResposta &AResposta, const TJSONValor &AObjeto) { (void)ALer(AResposta, AObjeto); },
        {}};
}

// Wraps a reader that does its own parsing from the response, so Ler neither extracts an object
// nor walks rows for it.
template<class FLeitor>
TLeitorNegocio Resposta(const char *ANome, FLeitor ALer)
{
    return {ANome, {}, [ALer](const THTTPResposta &AResposta) { (void)ALer(AResposta); }};
}

// Binds a configuration to the shared simple-record reader, so one function serves several table
// entries. The configuration is copied into the lambda, because the argument may be a temporary
// that is gone once the table is built.
TLeitorNegocio CadastroSimples(const char *ANome, const TCadastroSimplesConfiguracao &AConfiguracao)
{
    return Registro(ANome, [AConfiguracao](const TJSONValor &AObjeto) {
        return LerCadastroSimplesJSON(AConfiguracao, AObjeto);
    });
}

// Binds a stock document definition, held by copy, to the full document reader.
TLeitorNegocio DocumentoEstoque(const char *ANome, const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    return Registro(ANome, [ADefinicao](const TJSONValor &AObjeto) {
        return LerDocumentoEstoqueJSON(AObjeto, ADefinicao);
    });
}

// Takes the same definition as DocumentoEstoque but reads the listing row, so each kind of
// document has two entries in the table.
TLeitorNegocio ListagemDocumentoEstoque(const char *ANome, const TDefinicaoDocumentoEstoqueAcesso &ADefinicao)
{
    return Registro(ANome, [ADefinicao](const TJSONValor &AObjeto) {
        return LerDocumentoEstoqueListagemJSON(AObjeto, ADefinicao);
    });
}

// The answer with another status, for the readers that read the body whatever the status.
THTTPResposta ComStatus(THTTPResposta AResposta, int AStatus)
{
    // AResposta is a copy, so the caller's response keeps its status. That matters because the
    // entry point reads the same response twice.
    AResposta.DefinirCodigoStatus(AStatus);
    return AResposta;
}

// The readers in seed order: the seeds' first byte is their index here.
const QList<TLeitorNegocio> &Leitores()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid and the definitions are not rebuilt for each input.
    static const QList<TLeitorNegocio> leitores{
        // 0: catalogue
        Registro("produto", LerProdutoJSON),
        Registro("produto_apresentacao", LerProdutoApresentacaoJSON),
        Registro("produto_listagem", LerProdutoItemListagemJSON),
        Registro("produto_atributo", LerProdutoAtributoJSON),
        Registro("condicao_pagamento", LerCondicaoPagamentoJSON),
        Registro("forma_pagamento", LerFormaPagamentoJSON),
        Registro("tabela_preco", LerTabelaPrecoJSON),
        Registro("categoria_produto", LerCategoriaProdutoJSON),
        Registro("unidade_medida", LerUnidadeMedidaJSON),
        Registro("canal_venda", LerCanalVendaJSON),
        Registro("instituicao_financeira", LerInstituicaoFinanceiraJSON),
        Registro("configuracao_venda", LerConfiguracaoVendaJSON),
        CadastroSimples("marca_produto", TMarcaProdutoAcessoRemoto::Configuracao()),
        CadastroSimples("funcao_operacional", TFuncaoOperacionalAcessoRemoto::Configuracao()),
        CadastroSimples("tipo_contato", TTipoContatoAcessoRemoto::Configuracao()),
        CadastroSimples("tipo_endereco", TTipoEnderecoAcessoRemoto::Configuracao()),
        CadastroSimples("tipo_local_estoque", TTipoLocalEstoqueAcessoRemoto::Configuracao()),
        CadastroSimples("motivo_bonificacao_venda", ConfiguracaoMotivoBonificacaoVenda()),
        CadastroSimples("motivo_encerramento_pedido_venda", ConfiguracaoMotivoEncerramentoPedidoVenda()),
        CadastroSimples("motivo_estorno_financeiro", ConfiguracaoMotivoEstornoFinanceiro()),
        CadastroSimples("motivo_estorno_venda", ConfiguracaoMotivoEstornoVenda()),
        // 21: people and places
        RegistroDaResposta("pessoa",
                           [](const THTTPResposta &AResposta, const TJSONValor &) {
                               // The object is ignored and the reader goes back to the response.
                               // Ler has still extracted an object first, so a body that fails
                               // there never gets this far; in a page, the whole page body is read
                               // again for each row.
                               return TPessoaAcessoRemoto::LerPessoa(AResposta);
                           }),
        Registro("pessoa_listagem", LerPessoaItemListagemJSON),
        Resposta("pessoa_sugestoes", LerPessoaSugestoesDaResposta),
        Resposta("pessoa_localizacao", LerPessoaLocalizacaoDaResposta),
        RegistroDaResposta("usuario", LerUsuarioJSON),
        Resposta("usuario_opcoes_acesso", LerUsuarioOpcoesAcessoDaResposta),
        RegistroDaResposta("perfil_acesso", LerPerfilAcessoJSON),
        Registro("perfil_acesso_permissao", LerPerfilAcessoPermissaoJSON),
        Registro("pais", LerPaisJSON),
        Registro("estado", LerEstadoJSON),
        Registro("cidade", LerCidadeJSON),
        // 32: sales
        RegistroDaResposta("venda", LerVendaJSON),
        RegistroDaResposta("venda_pagina", LerVendaPaginaJSON),
        RegistroDaResposta("venda_preparacao_finalizacao", LerVendaPreparacaoFinalizacaoJSON),
        RegistroDaResposta("venda_opcoes_padroes", LerVendaOpcoesEPadroesJSON),
        RegistroDaResposta("venda_pagina_produtos", LerVendaPaginaProdutosJSON),
        RegistroDaResposta("venda_orcamento", LerVendaOrcamentoJSON),
        Registro("venda_orcamento_listagem", LerVendaOrcamentoItemListagemJSON),
        Resposta("venda_orcamento_pagina", LerVendaOrcamentoPaginaDaResposta),
        RegistroDaResposta("venda_pedido", LerVendaPedidoJSON),
        Registro("venda_pedido_listagem", LerVendaPedidoItemListagemJSON),
        RegistroDaResposta("venda_pedido_carteira", LerVendaPedidoNaCarteiraJSON),
        Resposta("venda_estorno", LerVendaEstornoDaResposta),
        Registro("venda_estorno_listagem", LerVendaEstornoItemListagemJSON),
        Registro("venda_estorno_venda", LerVendaEstornoVendaJSON),
        Resposta("venda_retirada", LerVendaRetiradaDaResposta),
        Registro("venda_retirada_listagem", LerVendaRetiradaItemListagemJSON),
        RegistroDaResposta("venda_retirada_venda",
                           [](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
                               return LerVendaRetiradaVendaJSON(AResposta, AObjeto, CInvalida);
                           }),
        // 49: purchasing and stock
        Registro("local_estoque", LerLocalEstoqueJSON),
        Registro("produto_lote", LerProdutoLoteJSON),
        DocumentoEstoque("ajuste_estoque", DefinicaoAjusteEstoque().Acesso),
        ListagemDocumentoEstoque("ajuste_estoque_listagem", DefinicaoAjusteEstoque().Acesso),
        DocumentoEstoque("estoque_inicial", DefinicaoEstoqueInicial().Acesso),
        ListagemDocumentoEstoque("estoque_inicial_listagem", DefinicaoEstoqueInicial().Acesso),
        Registro("documento_estoque_opcao_produto", LerDocumentoEstoqueOpcaoProdutoJSON),
        Resposta("compra_entrada", LerCompraEntradaDaResposta),
        Registro("compra_entrada_listagem", LerCompraEntradaItemListagemJSON),
        Resposta("compra_pedido", LerCompraPedidoDaResposta),
        Resposta("compra_pedido_pagina_produtos", LerCompraPedidoPaginaProdutosDaResposta),
        Registro("compra_pedido_listagem", LerCompraPedidoItemListagemJSON),
        Resposta("compra_divergencia", LerCompraDivergenciaDaResposta),
        Registro("compra_divergencia_listagem", LerCompraDivergenciaItemListagemJSON),
        // 63: added later
        Resposta("cep", LerCEPConsultaDaResposta),
        Resposta("compra_nfe_importacao",
                 [](const THTTPResposta &AResposta) {
                     // RespostaCom always sets 200, so the status is replaced here. This entry and
                     // the next run the same function under 201 and 422.
                     return LerCompraNFeImportacaoDaResposta(ComStatus(AResposta, 201));
                 }),
        Resposta("compra_nfe_recusa",
                 [](const THTTPResposta &AResposta) {
                     return LerCompraNFeImportacaoDaResposta(ComStatus(AResposta, 422));
                 }),
    };
    return leitores;
}

// Performs one read in one of three ways: whole answer, page of records, or single record. Both
// reads being compared must get the same ALeitor and AComoPagina, or their outcomes would not be
// comparable.
TDesfechoLeitura Ler(const TLeitorNegocio &ALeitor, bool AComoPagina, const THTTPResposta &AResposta)
{
    return DesfechoDaLeitura(ALeitor.Nome, [&] {
        if (ALeitor.Resposta) {
            ALeitor.Resposta(AResposta);
        } else if (AComoPagina) {
            // One text fills all three messages, so a message taken from here does not tell which
            // check refused the page.
            const TMensagensListaAPI mensagens{CInvalida, CInvalida, CInvalida};
            (void)LerPaginaDaResposta<int>(AResposta, mensagens, [&](const TJSONValor &AObjeto) {
                ALeitor.Objeto(AResposta, AObjeto);
                // The page helper needs a value per row, so a dummy int stands for the record. The
                // row's real work is the call above, whose exception ends the page.
                return 0;
            });
        } else {
            // The object is extracted inside the measured call, so a body that is not an object
            // counts as an outcome of the read too.
            ALeitor.Objeto(AResposta, LerObjetoDaResposta(AResposta, CInvalida));
        }
    });
}

// Builds a 200 response with no headers, hence no content coding: the readers get the payload
// bytes as they are. The original and rewritten bodies both pass through here, so they differ in
// the body alone.
THTTPResposta RespostaCom(const QByteArray &ACorpo)
{
    THTTPResposta resposta;
    resposta.DefinirCodigoStatus(200);
    resposta.AdicionarAoCorpo(ACorpo.constData(), ACorpo.size());
    return resposta;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *ADados, std::size_t ATamanho)
{
    const TEntradaFuzz entrada = DividirEntrada(ADados, ATamanho);
    // With the 66 entries here, 0x05 picks index 5, forma_pagamento, and 0x43 (67) wraps round to
    // index 1. Appending an entry moves only the bytes that wrap, and seven bits cannot reach past
    // index 127.
    const TLeitorNegocio &leitor = Leitores().at((entrada.Escolha & 0x7F) % Leitores().size());
    // The top bit is apart from the index: 0x85 is still entry 5, now read as a page.
    const bool comoPagina = (entrada.Escolha & 0x80) != 0;

    const THTTPResposta resposta = RespostaCom(entrada.Carga);
    const TDesfechoLeitura primeiro = Ler(leitor, comoPagina, resposta);
    // The second read uses the same response object, so state left behind in the reader or in the
    // response shows up as a different outcome.
    EXIGIR_PROPRIEDADE(Ler(leitor, comoPagina, resposta) == primeiro);

    TJSONValor valor;
    // Text that does not parse, or whose root is not an object, has no rewritten form to compare,
    // so it ends after the repeat check.
    if (TentarLerJSON(entrada.Carga, valor) && valor.EhObjeto()) {
        // Rewriting changes the bytes but not the values: a raw "é" in a string, for instance,
        // comes back as an ASCII escape.
        const THTTPResposta reescrita = RespostaCom(EscreverJSON(valor));
        EXIGIR_PROPRIEDADE(Ler(leitor, comoPagina, reescrita) == primeiro);
    }
    // libFuzzer expects 0 from an input that ran normally; a broken property is reported by the
    // macro, not by this value.
    return 0;
}
