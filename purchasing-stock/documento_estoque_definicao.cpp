/*
 * Builds the two definitions that tell the stock adjustment from the initial stock, so that one
 * form, one client and one line dialog can serve both. Each builder fills one object in three
 * parts: what the client reads and writes, the rules of a line, and the page's words. A field that
 * a builder leaves out keeps the header's default, and for several texts an empty value is itself
 * a choice. The two functions at the end build their object on the first call and hand out that
 * same object from then on.
 */
#include "purchasing-stock/documento_estoque_definicao.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The adjustment moves stock both ways, so its quantity may be negative, its cost is optional and
// its justification is required.
TDefinicaoDocumentoEstoque MontarAjuste()
{
    TDefinicaoDocumentoEstoque d;
    // The short references alias parts of d, so what is set through them is already in the object
    // returned at the end.
    TDefinicaoDocumentoEstoqueAcesso &a = d.Acesso;
    a.Rota = u"/ajustes-estoque"_s;
    a.MembroId = u"id_ajuste_estoque"_s;
    a.MembroUUID = u"uuid_ajuste_estoque"_s;
    a.MembroNumero = u"numero_ajuste_estoque"_s;
    a.MembroTexto = u"justificativa"_s;
    // The cost rule is kept twice, here for the JSON and in the item part for the line dialog. The
    // two must agree, or the dialog would accept a line that the writer treats by another rule.
    a.CustoObrigatorio = false;
    a.DocumentoInvalido = u"A API retornou um ajuste de estoque inválido."_s;
    a.ItemInvalido = u"A API retornou um item de ajuste inválido."_s;
    a.ListaInvalida = u"A API retornou uma lista de ajustes inválida."_s;
    a.ItensAusentes = u"A API não retornou os itens do ajuste de estoque."_s;
    a.LinhasAusentes = u"A API não retornou a lista de ajustes."_s;

    TDefinicaoDocumentoEstoqueItem &i = d.Item;
    i.Caption = u"Item do ajuste de estoque"_s;
    // With false any quantity but zero passes: 5 puts stock in, -5 takes it out, 0 is refused with
    // MensagemQuantidade.
    i.QuantidadePositiva = false;
    i.CustoObrigatorio = false;
    i.TituloNovo = u"Novo item"_s;
    i.SubtituloNovo = u"Escolha o produto e informe a quantidade a ajustar."_s;
    i.TituloExistente = u"Item do ajuste"_s;
    i.SubtituloExistente = u"Revise o produto, a quantidade e o custo informados."_s;
    i.DicaQuantidade = u"Use quantidade positiva para entrada e negativa para saída."_s;
    i.MarcadorCusto = u"Opcional"_s;
    i.DicaCusto = u"Opcional. Em entrada sem custo médio, informe o custo; saídas usam a média vigente."_s;
    i.MensagemQuantidade =
        u"Informe uma quantidade válida, diferente de zero e com as casas decimais permitidas."_s;

    TDefinicaoDocumentoEstoquePagina &p = d.Pagina;
    p.Titulo = u"Ajustes de Estoque"_s;
    p.CodigoMenu = u"ajustes-estoque"_s;
    p.Entidade = u"AJUSTE_ESTOQUE"_s;
    p.NomeRegistros = u"ajustes"_s;
    p.RotuloPesquisa = u"Número, local ou justificativa"_s;
    p.TituloDadosGerais = u"Dados do ajuste"_s;
    p.TituloItens = u"Produtos ajustados"_s;
    p.TextoNaSecaoGeral = true;
    p.RotuloTexto = u"Justificativa"_s;
    // A text here is what makes the justification required: the form's save refuses a blank memo
    // with this message, and skips the check when the message is empty.
    p.TextoObrigatorio = u"Informe a justificativa do ajuste."_s;
    p.ColunaTexto = u"Justificativa"_s;
    p.ColunaCusto = true;
    // The form puts the number of lines in place of %d, so the text must keep exactly one integer
    // placeholder.
    p.AjudaItens = u"%d item(ns). Positivo adiciona saldo; negativo retira saldo."_s;
    p.NenhumSelecionado = u"Nenhum ajuste selecionado"_s;
    p.StatusCarregados = u"%d ajuste(s) carregado(s) da unidade atual."_s;
    p.StatusNenhum = u"Nenhum ajuste de estoque encontrado."_s;
    p.Identificacao = u"Ajuste de estoque nº %d"_s;
    p.SelecioneDocumento = u"Selecione um ajuste de estoque."_s;
    p.FinalizadoSomenteConsulta = u"Um ajuste finalizado é somente para consulta."_s;
    p.FinalizadoNaoExclui = u"Um ajuste finalizado não pode ser excluído."_s;
    p.PerguntaExclusao = u"Deseja realmente excluir o ajuste nº %d?"_s;
    p.Excluido = u"Ajuste pendente excluído com sucesso."_s;
    p.SemItens = u"Informe ao menos um produto no ajuste de estoque."_s;
    p.NaoEmEdicao = u"O ajuste de estoque não está em edição."_s;
    p.ProdutoRepetido = u"Esse produto já foi informado no ajuste."_s;
    p.SelecioneItem = u"Selecione um item do ajuste de estoque."_s;
    // The form adds a blank line and its own warning that the document can no longer be changed,
    // so this stays a complete question.
    p.PerguntaFinalizacao = u"Finalizar o ajuste nº %d e atualizar o saldo de estoque?"_s;
    p.Finalizado = u"Ajuste finalizado e saldo atualizado com sucesso."_s;
    return d;
}

// The initial stock only adds balance: quantities are positive and every line carries a cost. The
// line titles, the cost placeholder and TextoObrigatorio are left empty on purpose of the rules
// above: the dialog keeps its own titles, the cost shows no placeholder and the observation is
// optional.
TDefinicaoDocumentoEstoque MontarEstoqueInicial()
{
    TDefinicaoDocumentoEstoque d;
    TDefinicaoDocumentoEstoqueAcesso &a = d.Acesso;
    a.Rota = u"/estoques-iniciais"_s;
    a.MembroId = u"id_estoque_inicial"_s;
    a.MembroUUID = u"uuid_estoque_inicial"_s;
    a.MembroNumero = u"numero_estoque_inicial"_s;
    a.MembroTexto = u"observacao"_s;
    a.CustoObrigatorio = true;
    a.DocumentoInvalido = u"A API retornou um estoque inicial inválido."_s;
    a.ItemInvalido = u"A API retornou um item de estoque inicial inválido."_s;
    a.ListaInvalida = u"A API retornou uma lista de estoques iniciais inválida."_s;
    a.ItensAusentes = u"A API não retornou os itens do estoque inicial."_s;
    a.LinhasAusentes = u"A API não retornou a lista de estoques iniciais."_s;

    TDefinicaoDocumentoEstoqueItem &i = d.Item;
    i.Caption = u"Item do estoque inicial"_s;
    i.QuantidadePositiva = true;
    i.CustoObrigatorio = true;
    // A new line starts with "0" in the cost field, since here the cost may not be left out.
    i.CustoInicialNovo = u"0"_s;
    i.DicaQuantidade = u"Informe a quantidade positiva que compõe o saldo inicial."_s;
    i.DicaCusto = u"Valor necessário para implantar o custo inicial do estoque."_s;
    i.MensagemQuantidade = u"Informe uma quantidade positiva e válida, com as casas decimais permitidas."_s;

    TDefinicaoDocumentoEstoquePagina &p = d.Pagina;
    p.Titulo = u"Estoque Inicial"_s;
    p.CodigoMenu = u"estoques-iniciais"_s;
    p.Entidade = u"ESTOQUE_INICIAL"_s;
    p.NomeRegistros = u"documentos"_s;
    p.RotuloPesquisa = u"Número, local ou observação"_s;
    p.TituloDadosGerais = u"Dados do estoque inicial"_s;
    p.TituloItens = u"Produtos e saldos"_s;
    // With false the form gives the text a collapsible section of its own and makes the general
    // section lower.
    p.TextoNaSecaoGeral = false;
    p.RotuloTexto = u"Observação"_s;
    p.ColunaTexto = u"Observação"_s;
    // With false the lines grid shows the SKU after the product instead of a cost at the end.
    p.ColunaCusto = false;
    p.AjudaItens = u"%d item(ns). Todas as quantidades devem ser positivas."_s;
    p.NenhumSelecionado = u"Nenhum estoque inicial selecionado"_s;
    p.StatusCarregados = u"%d documento(s) carregado(s) da unidade atual."_s;
    p.StatusNenhum = u"Nenhum documento de estoque inicial encontrado."_s;
    p.Identificacao = u"Estoque inicial nº %d"_s;
    p.SelecioneDocumento = u"Selecione um documento de estoque inicial."_s;
    p.FinalizadoSomenteConsulta = u"Um estoque inicial finalizado é somente para consulta."_s;
    p.FinalizadoNaoExclui = u"Um estoque inicial finalizado não pode ser excluído."_s;
    p.PerguntaExclusao = u"Deseja realmente excluir o estoque inicial nº %d?"_s;
    p.Excluido = u"Estoque inicial pendente excluído com sucesso."_s;
    p.SemItens = u"Informe ao menos um produto no estoque inicial."_s;
    p.NaoEmEdicao = u"O estoque inicial não está em edição."_s;
    p.ProdutoRepetido = u"Esse produto já foi informado no estoque inicial."_s;
    p.SelecioneItem = u"Selecione um item do estoque inicial."_s;
    p.PerguntaFinalizacao = u"Finalizar o estoque inicial nº %d e atualizar o saldo de estoque?"_s;
    p.Finalizado = u"Estoque inicial finalizado e saldo atualizado com sucesso."_s;
    return d;
}

} // namespace

const TDefinicaoDocumentoEstoque &DefinicaoAjusteEstoque()
{
    // A local static is built once, on the first call, even when threads race for it. The
    // reference stays good until the program ends, so callers may keep it.
    static const TDefinicaoDocumentoEstoque definicao = MontarAjuste();
    return definicao;
}

const TDefinicaoDocumentoEstoque &DefinicaoEstoqueInicial()
{
    static const TDefinicaoDocumentoEstoque definicao = MontarEstoqueInicial();
    return definicao;
}
