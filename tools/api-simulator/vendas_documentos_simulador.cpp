/*
 * Turns the JSON body of a sales document into checked lines, header and discount, computes its
 * totals and writes those parts back as JSON. Ids in the body are resolved against the company's
 * current registers, and the descriptions found are copied into the line or header. Quantities,
 * prices, percentages and money are integers scaled by a fixed number of decimals, multiplied in
 * 128 bits and divided back to the wanted scale. The usual path is LerCabecalhoVendaDoCorpo, whose
 * price table LerLinhasVendaDoCorpo needs, then CalcularTotaisVenda over the lines and
 * ConferirLimiteDescontoVenda for the discount limit. Bad input is reported by throwing, and the
 * functions use the state without locking it, so the caller must hold its lock.
 */
#include "tools/api-simulator/vendas_documentos_simulador.h"

#include "tools/api-simulator/registros_simulador.h"
#include "tools/api-simulator/rotas_cadastros_simples.h"
#include "tools/api-simulator/rotas_condicoes_configuracoes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_pessoas.h"

#include <chrono>
#include <cstdio>

namespace {

// An optional register id of the body: absent or null is 0, a negative number a 422.
int IdOpcional(const TJSON &ACorpo, const char *ANome)
{
    const auto membro = ACorpo.find(ANome);
    // Both cases have to be caught here, since LerInteiro refuses a missing or null field with a
    // 400.
    if (membro == ACorpo.end() || membro->is_null())
        return 0;
    const int id = LerInteiro(ACorpo, ANome);
    if (id < 0)
        throw Invalido("CAMPO_INVALIDO", std::string("O campo ") + ANome + " não pode ser negativo.");
    return id;
}

// The registers a body's lines are checked against, gathered once per body instead of once per
// line. LerLinha keeps pointers into Produtos while it works, so the struct must stay alive and
// unchanged during the call.
struct TReferenciasLinhas
{
    std::vector<TProdutoReferenciaSimulado> Produtos;
    std::vector<TCadastroSimplesReferenciaSimulada> Motivos;
    std::vector<TLocalEstoqueReferenciaSimulado> Locais;
    std::string DescontoPadrao;
};

TReferenciasLinhas Referencias(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao)
{
    // The values follow the order of the struct's fields. Stock locations depend on the unit as
    // well as the company; the other three depend on the company alone.
    return {ProdutosSimulados(AEstado, ASessao.IdEmpresa),
            CadastrosSimplesSimulados(AEstado, "/motivos-bonificacao-venda", ASessao.IdEmpresa),
            LocaisEstoqueSimulados(AEstado, ASessao.IdEmpresa, ASessao.IdUnidade),
            ConfiguracaoVendaSimulada(AEstado, ASessao.IdEmpresa).DescontoMaximoPadrao};
}

// Builds one line from one item: finds the product through its presentation, copies its
// descriptions, then reads the quantity, the price or bonus reason, and the stock location. The
// first failed check throws, so a line that is returned has passed them all.
TLinhaVendaSimulada LerLinha(TEstadoSimulador &AEstado, const TReferenciasLinhas &AReferencias, int AIdTabela,
                             const TJSON &AItem, int ASequencia)
{
    if (!AItem.is_object())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "Cada item deve ser um objeto JSON.");
    const TApresentacaoReferenciaSimulada *apresentacao = nullptr;
    const TProdutoReferenciaSimulado *produto = ProdutoDaApresentacaoSimulado(
        AReferencias.Produtos, LerInteiro(AItem, "id_produto_apresentacao"), apresentacao);
    // The product is tested first because apresentacao is dereferenced only when a product was
    // found.
    if (!produto || !produto->Ativo || !produto->PermiteVenda || !apresentacao->Ativo)
        throw Invalido("APRESENTACAO_INVALIDA",
                       "Apresentação de produto não encontrada, inativa ou sem venda permitida.");
    const std::string nome = produto->Descricao + " (" + apresentacao->Descricao + ")";

    TLinhaVendaSimulada linha;
    // The id is taken before the remaining checks, so a line refused further down leaves a gap in
    // the sequence. Ids are unique but need not be consecutive.
    linha.Id = ++DocumentosVendaSimulados(AEstado).UltimoIdItem;
    linha.Sequencia = ASequencia;
    linha.IdProduto = produto->Id;
    linha.CodigoInterno = produto->CodigoInterno;
    linha.DescricaoProduto = produto->Descricao;
    linha.IdProdutoApresentacao = apresentacao->Id;
    linha.DescricaoApresentacao = apresentacao->Descricao;
    linha.SiglaUnidadeMedida = apresentacao->SiglaUnidadeMedida;
    linha.CasasDecimaisQuantidade = apresentacao->CasasDecimaisQuantidade;
    // The unit of the base presentation is the one QuantidadeBase is counted in, and it may differ
    // from the unit being sold.
    for (const TApresentacaoReferenciaSimulada &outra : produto->Apresentacoes)
        if (outra.Base)
            linha.SiglaUnidadeBase = outra.SiglaUnidadeMedida;
    linha.ControlaEstoque = produto->ControlaEstoque;
    linha.ControlaLote = produto->ControlaLote;
    linha.ControlaNumeroSerie = produto->ControlaNumeroSerie;
    linha.Complemento = TextoOpcional(AItem, "complemento");
    linha.Observacao = TextoOpcional(AItem, "observacao");

    // The result is dropped: this call matters only for what it refuses. The next statement
    // dereferences its own result without a test, so an unreadable field has to be stopped here.
    LerDecimal(AItem, "quantidade_apresentacao", GCasasQuantidadeVenda);
    linha.QuantidadeApresentacao =
        *LerDecimalEscalado(AItem, "quantidade_apresentacao", GCasasQuantidadeVenda, true);
    if (linha.QuantidadeApresentacao <= 0)
        throw Invalido("QUANTIDADE_INVALIDA", "A quantidade de " + nome + " deve ser maior que zero.");
    // Refuses digits beyond what the presentation admits, by testing the remainder of the scaled
    // number. With a scale of 4 decimals and a presentation admitting 1, the divisor is 1000: 2.5
    // is 25000 and passes, 2.55 is 25500 and leaves 500. The presentation's decimals must not
    // exceed GCasasQuantidadeVenda, or the exponent would be negative.
    if (linha.QuantidadeApresentacao %
            PotenciaDez(GCasasQuantidadeVenda - apresentacao->CasasDecimaisQuantidade) !=
        0)
        throw Invalido("QUANTIDADE_INVALIDA", "A quantidade de " + nome + " admite no máximo " +
                                                  std::to_string(apresentacao->CasasDecimaisQuantidade) +
                                                  " casa(s) decimal(is).");
    // The register's value is wrapped in a one-member object so that it goes through the same
    // decimal reader as the body's fields.
    linha.FatorConversao =
        *LerDecimalEscalado(TJSON{{"fator", apresentacao->FatorConversao}}, "fator", GCasasQuantidadeVenda);
    // Both factors carry the quantity scale, so their product carries it twice and one power is
    // divided out. With 4 decimals, 2.5 boxes of 12 are 25000 x 120000 = 3000000000, divided by
    // 10000 gives 300000, which is 30 units.
    linha.QuantidadeBase = DividirArredondandoPar(
        __int128(linha.QuantidadeApresentacao) * linha.FatorConversao, PotenciaDez(GCasasQuantidadeVenda));

    const TPrecoReferenciaSimulado *preco = nullptr;
    for (const TPrecoReferenciaSimulado &outro : apresentacao->Precos)
        if (outro.IdTabela == AIdTabela)
            preco = &outro;
    // A product without a price in the chosen table is refused, even for a bonus line, because
    // PrecoTabela is filled in for both kinds.
    if (!preco)
        throw Invalido("PRECO_NAO_ENCONTRADO", "O produto " + nome + " não tem preço na tabela escolhida.");
    linha.PrecoTabela = *LerDecimalEscalado(TJSON{{"preco", preco->PrecoVenda}}, "preco", GCasasPrecoVenda);
    // Only an empty limit falls back to the company's default; a written "0" is a limit of its own
    // and allows no discount.
    const std::string &limite =
        preco->DescontoMaximo.empty() ? AReferencias.DescontoPadrao : preco->DescontoMaximo;
    linha.DescontoMaximo = *LerDecimalEscalado(TJSON{{"limite", limite}}, "limite", GCasasPrecoVenda);

    // Leaving the field out means no bonus, but an explicit null is refused by LerLogico, unlike
    // the optional ids.
    if (AItem.contains("bonificacao"))
        linha.Bonificacao = LerLogico(AItem, "bonificacao");
    // A bonus line needs an active reason and does not read preco_vendido, so a price sent with it
    // has no effect and the line adds nothing to the subtotal.
    if (linha.Bonificacao) {
        const int idMotivo = IdOpcional(AItem, "id_motivo_bonificacao_venda");
        for (const TCadastroSimplesReferenciaSimulada &motivo : AReferencias.Motivos)
            if (motivo.Id == idMotivo && motivo.Ativo) {
                linha.IdMotivoBonificacaoVenda = motivo.Id;
                linha.DescricaoMotivoBonificacao = motivo.Descricao;
            }
        // A missing id arrives as 0 and matches no register id, so it ends in the same error as an
        // unknown or inactive reason.
        if (linha.IdMotivoBonificacaoVenda == 0)
            throw Invalido("MOTIVO_BONIFICACAO_INVALIDO",
                           "Escolha um motivo de bonificação ativo para " + nome + ".");
    } else {
        LerDecimal(AItem, "preco_vendido", GCasasPrecoVenda);
        linha.PrecoVendido = *LerDecimalEscalado(AItem, "preco_vendido", GCasasPrecoVenda, true);
        // A price of zero is accepted here; whether it is too low for the product is decided later
        // by LinhaVendaPassaDoLimite.
        if (linha.PrecoVendido < 0)
            throw Invalido("PRECO_INVALIDO", "O preço de " + nome + " não pode ser negativo.");
        // The product carries the decimals of quantity and price together, and the division leaves
        // those of money. With 4 decimals for each and 2 for money, 2.5 x 3.32 is 25000 x 33200 =
        // 830000000, divided by 1000000 gives 830, which is 8.30.
        linha.TotalItem =
            DividirArredondandoPar(__int128(linha.QuantidadeApresentacao) * linha.PrecoVendido,
                                   PotenciaDez(GCasasQuantidadeVenda + GCasasPrecoVenda - GCasasValorVenda));
    }

    // A location named in the body must be an active one. Without one, the active main location is
    // used, and only for a product whose stock is controlled.
    const int idLocal = IdOpcional(AItem, "id_local_estoque");
    for (const TLocalEstoqueReferenciaSimulado &local : AReferencias.Locais)
        if (local.Ativo &&
            (idLocal > 0 ? local.Id == idLocal : local.Principal && produto->ControlaEstoque)) {
            linha.IdLocalEstoque = local.Id;
            linha.CodigoLocalEstoque = local.Codigo;
            linha.DescricaoLocalEstoque = local.Descricao;
        }
    // Only a location that was asked for can fail. If there was no main one to fall back on, the
    // id stays 0 and the line is still accepted.
    if (idLocal > 0 && linha.IdLocalEstoque == 0)
        throw Invalido("LOCAL_ESTOQUE_INVALIDO",
                       "Local de estoque de " + nome + " não encontrado ou inativo.");
    return linha;
}

} // namespace

// Gives the sales documents' part of the shared state. The counter for line ids lives in it, so
// lines read for different documents draw from one sequence.
TDocumentosVendaSimulados &DocumentosVendaSimulados(TEstadoSimulador &AEstado)
{
    return AEstado.Area<TDocumentosVendaSimulados>();
}

// Stamps a new document with its UUID, its owner and its creation time; the document's number,
// lines and totals are not touched. The instant comes from the caller and not from the clock, so a
// document can be dated in the past.
void IniciarDocumentoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                           TDocumentoVendaSimulado &ADocumento, TInstanteSimulador ACriadoEm)
{
    ADocumento.UUID = NovoUUIDSimulador();
    ADocumento.IdEmpresa = ASessao.IdEmpresa;
    ADocumento.IdUnidade = ASessao.IdUnidade;
    ADocumento.IdUsuarioCriacao = ASessao.IdUsuario;
    // Stored as text, so renaming the user later does not change documents already created.
    ADocumento.NomeUsuarioCriacao = NomeUsuarioVendaSimulado(AEstado, ASessao.IdUsuario);
    ADocumento.CriadoEm = ADocumento.AlteradoEm = ACriadoEm;
}

// Builds a session value for code that needs one without a login. It is not entered in the state
// and carries no token. The demo data must be loaded first: with no company or no unit, at()
// throws std::out_of_range.
TSessaoSimulada SessaoDemonstracaoVendas(TEstadoSimulador &AEstado)
{
    const TEmpresaSimulada &empresa = AEstado.Empresas.at(0);
    TSessaoSimulada sessao;
    sessao.IdUsuario = 1;
    sessao.IdEmpresa = empresa.Id;
    sessao.IdUnidade = empresa.Unidades.at(0).Id;
    return sessao;
}

// Reads the "itens" list in order and numbers the lines from APrimeiraSequencia: starting at 4,
// three items become 4, 5 and 6. One bad item throws and no lines are returned. An empty list is
// not an error here, so a caller that needs at least one line must check.
std::vector<TLinhaVendaSimulada> LerLinhasVendaDoCorpo(TEstadoSimulador &AEstado,
                                                       const TSessaoSimulada &ASessao, int AIdTabela,
                                                       const TJSON &ACorpo, int APrimeiraSequencia)
{
    const auto itens = ACorpo.find("itens");
    if (itens == ACorpo.end() || !itens->is_array())
        throw ERespostaErro(400, "REQUISICAO_INVALIDA", "O membro \"itens\" deve ser uma lista.");
    const TReferenciasLinhas referencias = Referencias(AEstado, ASessao);
    std::vector<TLinhaVendaSimulada> linhas;
    for (const TJSON &item : *itens)
        linhas.push_back(
            LerLinha(AEstado, referencias, AIdTabela, item, APrimeiraSequencia + int(linhas.size())));
    return linhas;
}

// Adds to AObjeto without clearing it, so it can be combined with EscreverValoresDaLinhaVendaJSON
// on the same object. The values are the copies held by the line, not the product's current ones.
void EscreverProdutoDaLinhaVendaJSON(const TLinhaVendaSimulada &ALinha, TJSON &AObjeto)
{
    AObjeto["sequencia"] = ALinha.Sequencia;
    AObjeto["id_produto"] = ALinha.IdProduto;
    AObjeto["codigo_interno"] = ALinha.CodigoInterno;
    AObjeto["descricao_produto"] = ALinha.DescricaoProduto;
    AObjeto["id_produto_apresentacao"] = ALinha.IdProdutoApresentacao;
    AObjeto["descricao_apresentacao"] = ALinha.DescricaoApresentacao;
    AObjeto["sigla_unidade_medida"] = ALinha.SiglaUnidadeMedida;
    AObjeto["casas_decimais_quantidade"] = ALinha.CasasDecimaisQuantidade;
    AObjeto["sigla_unidade_base"] = ALinha.SiglaUnidadeBase;
}

void EscreverValoresDaLinhaVendaJSON(const TLinhaVendaSimulada &ALinha, TJSON &AObjeto)
{
    // Each figure below must be written with the same number of decimals it was read with; another
    // constant would shift its decimal point. The discount limit is a percentage, yet it shares
    // the price scale.
    AObjeto["complemento"] = ALinha.Complemento;
    AObjeto["fator_conversao"] = TextoDecimalEscalado(ALinha.FatorConversao, GCasasQuantidadeVenda);
    AObjeto["quantidade_apresentacao"] =
        TextoDecimalEscalado(ALinha.QuantidadeApresentacao, GCasasQuantidadeVenda);
    AObjeto["quantidade_base"] = TextoDecimalEscalado(ALinha.QuantidadeBase, GCasasQuantidadeVenda);
    AObjeto["preco_tabela"] = TextoDecimalEscalado(ALinha.PrecoTabela, GCasasPrecoVenda);
    AObjeto["preco_vendido"] = TextoDecimalEscalado(ALinha.PrecoVendido, GCasasPrecoVenda);
    AObjeto["total_item"] = TextoDecimalEscalado(ALinha.TotalItem, GCasasValorVenda);
    AObjeto["desconto_maximo"] = TextoDecimalEscalado(ALinha.DescontoMaximo, GCasasPrecoVenda);
    AObjeto["observacao"] = ALinha.Observacao;
}

// Finds an active channel. A non-zero AId must match exactly; with 0 the default is taken, or the
// first active one when no active channel is the default.
TCanalVendaReferenciaSimulado CanalVendaSimulado(TEstadoSimulador &AEstado, int AIdEmpresa, int AId)
{
    const std::vector<TCanalVendaReferenciaSimulado> canais = CanaisVendaSimulados(AEstado, AIdEmpresa);
    const TCanalVendaReferenciaSimulado *escolhido = nullptr;
    for (const TCanalVendaReferenciaSimulado &canal : canais) {
        if (!canal.Ativo)
            continue;
        // With AId 0 and active channels 3 and 5, where 5 is the default, 3 is kept provisionally
        // by the test below, then 5 replaces it and the loop stops. If 5 were inactive, 3 would
        // remain.
        if (AId == canal.Id || (AId == 0 && canal.Padrao)) {
            escolhido = &canal;
            break;
        }
        if (AId == 0 && !escolhido)
            escolhido = &canal;
    }
    if (!escolhido)
        throw Invalido("CANAL_VENDA_INVALIDO", "Canal de venda não encontrado ou inativo.");
    // Returned by value, because escolhido points into a local list.
    return *escolhido;
}

// Prefers the table tied to the channel while it is active. A channel without a table, or with an
// inactive one, falls through to the company's default table.
TTabelaPrecoReferenciaSimulada
TabelaDoCanalSimulada(const std::vector<TTabelaPrecoReferenciaSimulada> &ATabelas,
                      const TCanalVendaReferenciaSimulado &ACanal)
{
    const TTabelaPrecoReferenciaSimulada *padrao = nullptr;
    for (const TTabelaPrecoReferenciaSimulada &tabela : ATabelas) {
        if (tabela.Ativo && tabela.Id == ACanal.IdTabela)
            return tabela;
        if (tabela.Padrao)
            padrao = &tabela;
    }
    if (!padrao)
        throw Invalido("TABELA_INVALIDA", "A empresa não tem tabela de preço padrão.");
    return *padrao;
}

// Resolves the header's ids into ids and descriptions. The channel goes first because, without a
// table in the body, the price table is taken from it. The price table is always settled or
// refused, while customer and seller may be left out and then keep an id of 0.
TCabecalhoVendaSimulado LerCabecalhoVendaDoCorpo(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                                 const TJSON &ACorpo)
{
    const int idEmpresa = ASessao.IdEmpresa;
    TCabecalhoVendaSimulado cabecalho;
    const TCanalVendaReferenciaSimulado canal =
        CanalVendaSimulado(AEstado, idEmpresa, IdOpcional(ACorpo, "id_canal_venda"));
    cabecalho.IdCanalVenda = canal.Id;
    cabecalho.DescricaoCanalVenda = canal.Descricao;

    const std::vector<TTabelaPrecoReferenciaSimulada> tabelas = TabelasPrecoSimuladas(AEstado, idEmpresa);
    // A table named in the body wins over the channel's and must itself be active; there is no
    // falling back to another one if it is not.
    if (const int idTabela = IdOpcional(ACorpo, "id_tabela_preco"); idTabela > 0) {
        for (const TTabelaPrecoReferenciaSimulada &tabela : tabelas)
            if (tabela.Id == idTabela && tabela.Ativo) {
                cabecalho.IdTabelaPreco = tabela.Id;
                cabecalho.DescricaoTabelaPreco = tabela.Descricao;
            }
        if (cabecalho.IdTabelaPreco == 0)
            throw Invalido("TABELA_INVALIDA", "Tabela de preço não encontrada ou inativa.");
    } else {
        const TTabelaPrecoReferenciaSimulada tabela = TabelaDoCanalSimulada(tabelas, canal);
        cabecalho.IdTabelaPreco = tabela.Id;
        cabecalho.DescricaoTabelaPreco = tabela.Descricao;
    }

    // Without a term the settings' default while it is active, else the first active one.
    const int idCondicao = IdOpcional(ACorpo, "id_condicao_pagamento");
    const int idPadrao = ConfiguracaoVendaSimulada(AEstado, idEmpresa).IdCondicaoPadrao;
    for (const TCondicaoPagamentoReferenciaSimulada &condicao :
         CondicoesPagamentoSimuladas(AEstado, idEmpresa)) {
        if (!condicao.Ativo)
            continue;
        // The conditional covers the whole test after the colon. With active terms 2, 5 and 7 and
        // a default of 5, term 2 is taken first, 5 replaces it and 7 is passed over. If the
        // default is inactive it was skipped above, so 2 stays.
        if (idCondicao > 0 ? condicao.Id == idCondicao
                           : cabecalho.IdCondicaoPagamento == 0 || condicao.Id == idPadrao) {
            cabecalho.IdCondicaoPagamento = condicao.Id;
            cabecalho.DescricaoCondicaoPagamento = condicao.Descricao;
        }
    }
    // Only a term that was asked for can fail; a company with no active term gets a header without
    // one.
    if (idCondicao > 0 && cabecalho.IdCondicaoPagamento == 0)
        throw Invalido("CONDICAO_PAGAMENTO_INVALIDA", "Condição de pagamento não encontrada ou inativa.");

    const int idPessoa = IdOpcional(ACorpo, "id_pessoa");
    const int idVendedor = IdOpcional(ACorpo, "id_vendedor");
    // One pass looks for both people, and the same person may be both. The role counts as well as
    // the id, so an active person who is not a customer gives the same error as an unknown one.
    for (const TPessoaReferenciaSimulada &pessoa : PessoasSimuladas(AEstado, idEmpresa)) {
        if (!pessoa.Ativo)
            continue;
        if (idPessoa > 0 && pessoa.Id == idPessoa && pessoa.Cliente) {
            cabecalho.IdPessoa = pessoa.Id;
            cabecalho.NomePessoa = pessoa.Nome;
        }
        if (idVendedor > 0 && pessoa.Id == idVendedor && pessoa.Colaborador) {
            cabecalho.IdVendedor = pessoa.Id;
            cabecalho.NomeVendedor = pessoa.Nome;
        }
    }
    if (idPessoa > 0 && cabecalho.IdPessoa == 0)
        throw Invalido("CLIENTE_INVALIDO", "Cliente não encontrado ou inativo.");
    if (idVendedor > 0 && cabecalho.IdVendedor == 0)
        throw Invalido("VENDEDOR_INVALIDO", "Vendedor não encontrado ou inativo.");
    return cabecalho;
}

void EscreverCabecalhoVendaJSON(const TCabecalhoVendaSimulado &ACabecalho, TJSON &AObjeto)
{
    // The id alone decides for both members of a pair: an unset choice becomes null twice, not 0
    // and an empty text.
    const auto id = [](int AId) { return AId > 0 ? TJSON(AId) : TJSON(nullptr); };
    const auto texto = [](int AId, const std::string &ATexto) {
        return AId > 0 ? TJSON(ATexto) : TJSON(nullptr);
    };
    AObjeto["id_canal_venda"] = id(ACabecalho.IdCanalVenda);
    AObjeto["descricao_canal_venda"] = texto(ACabecalho.IdCanalVenda, ACabecalho.DescricaoCanalVenda);
    AObjeto["id_pessoa"] = id(ACabecalho.IdPessoa);
    AObjeto["nome_pessoa"] = texto(ACabecalho.IdPessoa, ACabecalho.NomePessoa);
    AObjeto["id_vendedor"] = id(ACabecalho.IdVendedor);
    AObjeto["nome_vendedor"] = texto(ACabecalho.IdVendedor, ACabecalho.NomeVendedor);
    AObjeto["id_tabela_preco"] = id(ACabecalho.IdTabelaPreco);
    AObjeto["descricao_tabela_preco"] = texto(ACabecalho.IdTabelaPreco, ACabecalho.DescricaoTabelaPreco);
    AObjeto["id_condicao_pagamento"] = id(ACabecalho.IdCondicaoPagamento);
    AObjeto["descricao_condicao_pagamento"] =
        texto(ACabecalho.IdCondicaoPagamento, ACabecalho.DescricaoCondicaoPagamento);
}

// Reads the discount as it was sent, without knowing the subtotal. Both figures are read and
// refused when negative, whatever the form; CalcularTotaisVenda then uses the one that the form
// names.
TDescontoVendaSimulado LerDescontoVendaDoCorpo(const TJSON &ACorpo)
{
    TDescontoVendaSimulado desconto;
    desconto.Forma = TextoOpcional(ACorpo, "desconto_forma");
    if (!desconto.Forma.empty() && desconto.Forma != "P" && desconto.Forma != "V")
        throw Invalido("DESCONTO_INVALIDO", "A forma do desconto deve ser P (percentual) ou V (valor).");
    // A missing or null figure counts as 0. Otherwise it becomes a scaled integer: 12.5 percent
    // with 4 decimals is 125000.
    const auto ler = [&ACorpo](const char *ANome, int ACasas) -> std::int64_t {
        const auto membro = ACorpo.find(ANome);
        if (membro == ACorpo.end() || membro->is_null())
            return 0;
        LerDecimal(ACorpo, ANome, std::size_t(ACasas));
        const std::int64_t valor = *LerDecimalEscalado(ACorpo, ANome, ACasas, true);
        if (valor < 0)
            throw Invalido("DESCONTO_INVALIDO", "O desconto não pode ser negativo.");
        return valor;
    };
    desconto.Percentual = ler("desconto_percentual", GCasasPrecoVenda);
    desconto.Valor = ler("desconto_valor", GCasasValorVenda);
    return desconto;
}

// Adds up the lines and applies the document's discount when the settings put it on the total. The
// figure that was not sent is derived from the other, so a result with form P or V carries both
// percentage and value. With an empty form the total equals the subtotal.
TTotaisVendaSimulados CalcularTotaisVenda(const std::vector<TLinhaVendaSimulada> &ALinhas,
                                          const TDescontoVendaSimulado &ADesconto, bool ADescontoNoTotal)
{
    TTotaisVendaSimulados totais;
    for (const TLinhaVendaSimulada &linha : ALinhas)
        totais.Subtotal += linha.TotalItem;
    totais.Desconto.Forma = ADesconto.Forma;
    // Line by line the subtotal is already net: the lines' discounts taken off again would count twice.
    if (!ADescontoNoTotal) {
        totais.Total = totais.Subtotal;
        return totais;
    }
    if (ADesconto.Forma == "P") {
        // With 4 decimals, 100 percent is 1000000. The limit keeps the value from exceeding the
        // subtotal and the total from going negative.
        if (ADesconto.Percentual > 100 * PotenciaDez(GCasasPrecoVenda))
            throw Invalido("DESCONTO_INVALIDO", "O desconto não pode passar de 100%.");
        totais.Desconto.Percentual = ADesconto.Percentual;
        // subtotal (10^-2) x percent (10^-4) / 100 gives 10^-8 of money: back to cents.
        totais.Desconto.Valor = DividirArredondandoPar(__int128(totais.Subtotal) * ADesconto.Percentual,
                                                       100 * PotenciaDez(GCasasPrecoVenda));
    } else if (ADesconto.Forma == "V") {
        if (ADesconto.Valor > totais.Subtotal)
            throw Invalido("DESCONTO_INVALIDO", "O desconto não pode passar do subtotal dos produtos.");
        totais.Desconto.Valor = ADesconto.Valor;
        // The reverse calculation: 25.00 off 200.00 is 2500 x 1000000 / 20000 = 125000, or 12.5
        // percent. A subtotal of 0 allows only a value of 0 after the check above, and must not be
        // divided by.
        totais.Desconto.Percentual =
            totais.Subtotal == 0
                ? 0
                : DividirArredondandoPar(__int128(ADesconto.Valor) * 100 * PotenciaDez(GCasasPrecoVenda),
                                         totais.Subtotal);
    }
    totais.Total = totais.Subtotal - totais.Desconto.Valor;
    return totais;
}

// Tells whether a line's price is further below the table price than its limit allows. Bonus lines
// and prices at or above the table price never are.
bool LinhaVendaPassaDoLimite(const TLinhaVendaSimulada &ALinha)
{
    if (ALinha.Bonificacao || ALinha.PrecoVendido >= ALinha.PrecoTabela)
        return false;
    // Compares by cross multiplication, so no rounding can tip the result. With a table price of
    // 10.0000 and a limit of 10 percent, selling at 9.0000 gives 10000 x 1000000 against 100000 x
    // 100000, which are equal, so it is within the limit; 8.9999 gives 10001 x 1000000 and is
    // over.
    return __int128(ALinha.PrecoTabela - ALinha.PrecoVendido) * 100 * PotenciaDez(GCasasPrecoVenda) >
           __int128(ALinha.DescontoMaximo) * ALinha.PrecoTabela;
}

// Records on the document whether a line passes its limit and who authorized it. Returns true when
// the session's user, as a system administrator, authorizes the excess, false when there is none,
// and throws for other users. The document's fields are already changed when it throws.
bool ConferirLimiteDescontoVenda(TEstadoSimulador &AEstado, const TSessaoSimulada &ASessao,
                                 const std::vector<TLinhaVendaSimulada> &ALinhas,
                                 TDocumentoVendaSimulado &ADocumento)
{
    const TLinhaVendaSimulada *acima = nullptr;
    for (const TLinhaVendaSimulada &linha : ALinhas)
        if (!acima && LinhaVendaPassaDoLimite(linha))
            acima = &linha;
    ADocumento.DescontoAcimaDoLimite = acima != nullptr;
    // An earlier authorization is cleared first, so that a document checked again with lower
    // discounts does not keep a name that no longer applies.
    ADocumento.IdUsuarioAutorizacaoDesconto = 0;
    ADocumento.NomeUsuarioAutorizacaoDesconto.clear();
    if (!acima)
        return false;
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(ASessao.IdUsuario);
    if (!usuario || !usuario->AdministradorSistema)
        throw Invalido("DESCONTO_ACIMA_DO_LIMITE", "O desconto de " + acima->DescricaoProduto + " (" +
                                                       acima->DescricaoApresentacao +
                                                       ") passa do limite permitido.");
    ADocumento.IdUsuarioAutorizacaoDesconto = usuario->Id;
    ADocumento.NomeUsuarioAutorizacaoDesconto = usuario->NomeExibicao;
    return true;
}

// A registered customer takes precedence over the name typed for a consumer, even when both are
// present.
std::string NomeClienteVendaSimulado(const TCabecalhoVendaSimulado &ACabecalho,
                                     const TConsumidorVendaSimulado &AConsumidor)
{
    return ACabecalho.IdPessoa > 0 ? ACabecalho.NomePessoa : AConsumidor.Nome;
}

// Maps a product id to the unit and decimals of its base presentation. A product without a base
// presentation has no entry, so look ids up with find or at, not by assuming they exist.
std::map<int, TUnidadeBaseProdutoSimulada> UnidadesBaseProdutosSimuladas(TEstadoSimulador &AEstado,
                                                                         int AIdEmpresa)
{
    std::map<int, TUnidadeBaseProdutoSimulada> unidades;
    for (const TProdutoReferenciaSimulado &produto : ProdutosSimulados(AEstado, AIdEmpresa))
        for (const TApresentacaoReferenciaSimulada &apresentacao : produto.Apresentacoes)
            if (apresentacao.Base)
                unidades[produto.Id] = {apresentacao.SiglaUnidadeMedida,
                                        apresentacao.CasasDecimaisQuantidade};
    return unidades;
}

// An unknown user gives an empty name instead of an error.
std::string NomeUsuarioVendaSimulado(TEstadoSimulador &AEstado, int AIdUsuario)
{
    const TUsuarioSimulado *usuario = AEstado.UsuarioPorId(AIdUsuario);
    return usuario ? usuario->NomeExibicao : std::string();
}

// A default-constructed instant stands for something that has not happened and is written as null,
// so the clock's epoch itself cannot be shown as a time.
TJSON InstanteVendaOuNulo(TInstanteSimulador AInstante)
{
    return AInstante == TInstanteSimulador{} ? TJSON(nullptr) : TJSON(TextoInstanteUtcSimulador(AInstante));
}

TJSON DataVendaOuNula(const std::string &AData)
{
    return AData.empty() ? TJSON(nullptr) : TJSON(AData);
}

namespace {

// Writes year, month and day zero-padded, as in 2024-03-05, so that for four-digit years comparing
// the texts also compares the dates. That takes 11 characters with the terminator, within the
// buffer of 16.
std::string TextoData(std::chrono::sys_days ADia)
{
    const std::chrono::year_month_day data(ADia);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02u-%02u", int(data.year()), unsigned(data.month()),
                  unsigned(data.day()));
    return texto;
}

} // namespace

// Uses a fixed offset of three hours behind UTC, with no daylight saving. The hours come off
// before the day is cut: 02:30 UTC on 10 May is 23:30 on the 9th, so the date is the 9th. Rounding
// with floor also keeps instants before 1970 on the right day.
std::string DataLocalVendaSimulada(TInstanteSimulador AInstante)
{
    return TextoData(std::chrono::floor<std::chrono::days>(AInstante - std::chrono::hours(3)));
}

// Moves a date by a number of days, back when ADias is negative. Text that does not start with
// three numbers in year-month-day form, an empty one included, is returned unchanged.
std::string SomarDiasDataSimulada(const std::string &ADataISO, int ADias)
{
    int ano = 0;
    unsigned mes = 0, dia = 0;
    if (std::sscanf(ADataISO.c_str(), "%4d-%2u-%2u", &ano, &mes, &dia) != 3)
        return ADataISO;
    const std::chrono::year_month_day data{std::chrono::year(ano), std::chrono::month(mes),
                                           std::chrono::day(dia)};
    // The sum is done on a count of days, which takes care of month ends and leap years:
    // 2024-02-28 plus 2 is 2024-03-01.
    return TextoData(std::chrono::sys_days(data) + std::chrono::days(ADias));
}
