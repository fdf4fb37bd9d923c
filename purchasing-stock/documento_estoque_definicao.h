#pragma once

#include <QString>

// Everything that tells the stock adjustment from the initial stock: the client's routes and members, the
// line's rules, and every word of its client, line dialog and page. Both families are built from one class
// each (client, product source, line dialog, page) given one of the two definitions below.

struct TDefinicaoDocumentoEstoqueAcesso
{
    QString Rota;                  // "/ajustes-estoque"
    QString MembroId;              // "id_ajuste_estoque"
    QString MembroUUID;            // "uuid_ajuste_estoque"
    QString MembroNumero;          // "numero_ajuste_estoque"
    QString MembroTexto;           // "justificativa"
    bool CustoObrigatorio = false; // read required and always written; else optional and null when absent
    QString DocumentoInvalido;     // the document answer is not an object
    QString ItemInvalido;          // a line is not an object
    QString ListaInvalida;         // the list answer is not an object
    QString ItensAusentes;         // "itens" missing, null or not an array
    QString LinhasAusentes;        // "dados" of the list missing, null or not an array
};

struct TDefinicaoDocumentoEstoqueItem
{
    QString Caption;                 // "Item do ajuste de estoque"
    bool QuantidadePositiva = false; // else any quantity but zero
    bool CustoObrigatorio = false;
    // A new line: title and subtitle (empty: those of the dialog's look), and the texts the fields start
    // with.
    QString TituloNovo;
    QString SubtituloNovo;
    QString CustoInicialNovo; // "" or "0"
    // An existing line: title and subtitle (empty: unchanged).
    QString TituloExistente;
    QString SubtituloExistente;
    QString DicaQuantidade;
    QString MarcadorCusto; // the cost field's placeholder; empty: none
    QString DicaCusto;
    QString MensagemQuantidade; // the quantity rule's message
};

struct TDefinicaoDocumentoEstoquePagina
{
    QString Titulo;                // caption, tab and query title: "Ajustes de Estoque"
    QString CodigoMenu;            // "ajustes-estoque"
    QString Entidade;              // "AJUSTE_ESTOQUE"
    QString NomeRegistros;         // the query's record name: "ajustes"
    QString RotuloPesquisa;        // "Número, local ou justificativa"
    QString TituloDadosGerais;     // "Dados do ajuste"
    QString TituloItens;           // "Produtos ajustados"
    bool TextoNaSecaoGeral = true; // the justification memo in the general section; else the collapsed
                                   // "Observação" section
    QString RotuloTexto;           // "Justificativa" / "Observação"
    QString TextoObrigatorio;      // the message when the text is required and empty; empty: optional
    QString ColunaTexto;           // the result grid's column 5
    bool ColunaCusto = true;       // lines grid: "Custo" (adjustment) or "SKU" (initial stock)
    QString AjudaItens;            // "%d item(ns). ..."
    QString NenhumSelecionado;     // "Nenhum ajuste selecionado"
    QString StatusCarregados;      // "%d ajuste(s) carregado(s) da unidade atual."
    QString StatusNenhum;          // "Nenhum ajuste de estoque encontrado."
    QString Identificacao;         // "Ajuste de estoque nº %d"
    QString SelecioneDocumento;    // "Selecione um ajuste de estoque."
    QString FinalizadoSomenteConsulta;
    QString FinalizadoNaoExclui;
    QString PerguntaExclusao; // "... nº %d?"
    QString Excluido;
    QString SemItens;
    QString NaoEmEdicao;
    QString ProdutoRepetido;
    QString SelecioneItem;
    QString PerguntaFinalizacao; // first sentence, "... nº %d ...?"
    QString Finalizado;
};

struct TDefinicaoDocumentoEstoque
{
    TDefinicaoDocumentoEstoqueAcesso Acesso;
    TDefinicaoDocumentoEstoqueItem Item;
    TDefinicaoDocumentoEstoquePagina Pagina;
};

const TDefinicaoDocumentoEstoque &DefinicaoAjusteEstoque();
const TDefinicaoDocumentoEstoque &DefinicaoEstoqueInicial();
