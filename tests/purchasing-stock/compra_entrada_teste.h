/*
 * Holds ready-made JSON bytes for purchase entry tests: an entry as answered, the body expected
 * when it is saved untouched, and separate answers for a list, divergences, pending order lines,
 * stock locations and a product. The entry and the body are concatenated from smaller pieces when
 * the program starts, so a piece has to stay defined above the constants that use it. The expected
 * body is not a copy of the answer: names, totals and audit data drop out, null lists turn into
 * empty ones, and times gain milliseconds. Member order, decimals and spacing count wherever these
 * bytes are compared as they stand.
 */
#pragma once

#include <QByteArray>

// A goods receipt as the server answers it and what saving it unchanged sends, with the lists the entry
// screens read: shared by the client's test and the page's.

// The pieces an entry answer and the body saved from it share, written once so that both carry the very
// same members.
inline const QByteArray CLotesEntrada =
    "\"lotes\":[{\"id_produto_lote\":800,\"codigo_lote\":\"L-1\",\"fabricado_em\":\"2026-11\","
    "\"valido_ate\":\"2027-11-30\",\"quantidade_base\":\"24.000000\"},{\"id_produto_lote\":null,"
    "\"codigo_lote\":\"L-2\",\"fabricado_em\":null,\"valido_ate\":\"2028\",\"quantidade_base\":\"12.000000\"}"
    "]";
inline const QByteArray CSeriesEntrada =
    "\"series\":[{\"id_produto_numero_serie\":900,\"numero_serie\":\"SN-1\",\"id_produto_lote\":null,"
    "\"codigo_lote\":\"\"},{\"id_produto_numero_serie\":null,\"numero_serie\":\"SN-2\",\"id_produto_lote\":"
    "null,"
    "\"codigo_lote\":\"\"}]";
inline const QByteArray CTributos =
    "\"tributos\":[{\"tipo_tributo\":\"IPI\",\"codigo_situacao\":\"50\",\"base_calculo\":\"72.00\","
    "\"aliquota\":\"10.000000\",\"valor_tributo\":\"7.20\",\"valor_credito\":\"0.00\"},"
    "{\"tipo_tributo\":\"ICMS\",\"codigo_situacao\":\"00\",\"base_calculo\":\"70.00\",\"aliquota\":\"12."
    "000000\","
    "\"valor_tributo\":\"8.40\",\"valor_credito\":\"8.40\"},{\"tipo_tributo\":\"ICMS_ST\",\"codigo_"
    "situacao\":\"10\","
    "\"base_calculo\":\"80.50\",\"aliquota\":\"18.500000\",\"valor_tributo\":\"6.49\",\"valor_credito\":\"0."
    "00\"}]";
// Access key of the NF-e, 44 digits kept as text because no built-in integer type holds that many.
// It repeats data found elsewhere in the entry: the supplier's 12345678000190, model 55, series 1
// as 001, number 4521 as 000004521, and the issue month as 2612. Change any of those and the key
// should change too. The internal document has no key and carries null, which the saved body must
// also send as null and not as an empty string.
inline const QByteArray CChave = "35261212345678000190550010000045211000045210";

// Audit members used by both documents of the entry answer, and by nothing in the saved body,
// which sends no document users, times or version. The versao of 1 here is the document's own; the
// body returns only the entry's versao, 6, so mixing up the two would show. Both the finalisation
// and the reversal members are null, in keeping with the documents' situacao P. Unlike the other
// pieces this one ends in a comma, so another member has to follow it, as itens does in both
// places.
inline const QByteArray CUsuariosDocumento =
    "\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\",\"id_usuario_finalizacao\":null,"
    "\"nome_usuario_finalizacao\":null,\"id_usuario_estorno\":null,\"nome_usuario_estorno\":null,"
    "\"criado_em_utc\":\"2026-12-11T13:46:00Z\",\"alterado_em_utc\":\"2026-12-11T13:46:00Z\","
    "\"finalizado_em_utc\":null,\"estornado_em_utc\":null,\"versao\":1,";

// A pending entry counted once: two received lines (one from a purchase order, with lots; one with serial
// numbers), an NF-e with taxes, invoice lots, fiscal codes, a link and two instalments, and an internal
// document of a free gift, not to be paid.
inline const QByteArray CEntradaJSON =
    "{\"id_compra_entrada\":5000000001,\"uuid_compra_entrada\":\"e1a2\",\"id_empresa\":1,"
    "\"id_unidade_operacional\":2,\"id_fornecedor\":31,\"nome_fornecedor\":\"Atacado Sul\","
    "\"cpf_cnpj_fornecedor\":\"12345678000190\",\"numero_entrada\":88,\"situacao\":\"P\","
    "\"recebido_em_utc\":\"2026-12-11T13:45:00.250Z\",\"observacao\":\"Doca 2\",\"motivo_estorno\":\"\","
    "\"id_usuario_criacao\":9,\"nome_usuario_criacao\":\"maria\",\"id_usuario_finalizacao\":null,"
    "\"nome_usuario_finalizacao\":null,\"id_usuario_conferencia\":12,"
    "\"nome_usuario_conferencia\":\"jo\\u00e3o\",\"conferido_em_utc\":\"2026-12-11T15:00:00Z\","
    "\"id_usuario_estorno\":null,\"nome_usuario_estorno\":null,\"criado_em_utc\":\"2026-12-11T13:46:00Z\","
    "\"alterado_em_utc\":\"2026-12-11T15:00:00Z\",\"finalizado_em_utc\":null,\"estornado_em_utc\":null,"
    "\"versao\":6,"
    "\"itens\":[{\"id_compra_entrada_item\":7000000001,\"sequencia\":1,\"id_compra_pedido_item\":3000000011,"
    "\"id_compra_pedido\":3000000001,\"numero_pedido\":17,\"id_local_estoque\":4,"
    "\"codigo_local_estoque\":\"DEP\",\"descricao_local_estoque\":\"Dep\\u00f3sito\",\"id_produto\":42,"
    "\"codigo_interno\":\"SKU-42\",\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,"
    "\"descricao_apresentacao\":\"Caixa\",\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,"
    "\"controla_estoque\":true,\"controla_lote\":true,\"controla_validade\":true,"
    "\"controla_numero_serie\":false,\"fator_conversao\":\"12.000000\",\"quantidade_apresentacao\":\"3."
    "000000\","
    "\"quantidade_base\":\"36.000000\",\"quantidade_base_vinculada\":\"36.000000\","
    "\"valor_custo_vinculado\":\"72.00\",\"observacao\":\"\"," +
    CLotesEntrada + ",\"series\":[]}," +
    "{\"id_compra_entrada_item\":7000000002,\"sequencia\":2,\"id_compra_pedido_item\":null,"
    "\"id_compra_pedido\":null,\"numero_pedido\":null,\"id_local_estoque\":5,\"codigo_local_estoque\":"
    "\"LOJA\","
    "\"descricao_local_estoque\":\"Loja\",\"id_produto\":43,\"codigo_interno\":\"SKU-43\","
    "\"descricao_produto\":\"Furadeira\",\"id_produto_apresentacao\":430,\"descricao_apresentacao\":"
    "\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"controla_estoque\":true,"
    "\"controla_lote\":false,\"controla_validade\":false,\"controla_numero_serie\":true,"
    "\"fator_conversao\":\"1.000000\",\"quantidade_apresentacao\":\"2.000000\",\"quantidade_base\":\"2."
    "000000\","
    "\"quantidade_base_vinculada\":\"0.000000\",\"valor_custo_vinculado\":\"0.00\","
    "\"observacao\":\"Caixa amassada\",\"lotes\":null," +
    CSeriesEntrada + "}]," +
    "\"documentos\":[{\"id_compra_documento\":6000000001,\"uuid_compra_documento\":\"d1\","
    "\"tipo_documento\":\"NFE\",\"origem_documento\":\"XML\",\"modelo_documento\":\"55\","
    "\"serie_documento\":\"1\",\"numero_documento\":\"4521\",\"chave_acesso\":\"" +
    CChave +
    "\",\"emitido_em_utc\":\"2026-12-10T18:00:00Z\",\"situacao\":\"P\",\"valor_produtos\":\"72.00\","
    "\"valor_frete\":\"5.00\",\"valor_seguro\":\"0.00\",\"valor_desconto\":\"2.00\","
    "\"valor_outras_despesas\":\"0.00\",\"valor_total\":\"82.20\",\"sem_pagamento\":false,\"observacao\":"
    "\"\"," +
    CUsuariosDocumento +
    "\"itens\":[{\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-42\","
    "\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"codigo_fornecedor\":\"F-PAR\","
    "\"descricao_fornecedor\":\"PARAFUSO 6MM CX\",\"gtin\":\"7891234567895\",\"unidade_fornecedor\":\"CX\","
    "\"quantidade_documento\":\"3.000000\",\"fator_conversao\":\"12.000000\",\"quantidade_base\":\"36."
    "000000\","
    "\"preco_unitario\":\"24.0000\",\"valor_produto\":\"72.00\",\"valor_desconto\":\"2.00\","
    "\"valor_frete\":\"5.00\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"0.00\","
    "\"valor_total\":\"82.20\",\"ncm\":\"73181500\",\"cest\":\"1000100\",\"cfop\":\"1102\","
    "\"origem_mercadoria\":\"0\",\"bonificacao\":false,\"observacao\":\"\",\"custo_aquisicao\":\"75.00\","
    "\"custo_aquisicao_base\":\"2.08333333\",\"preco_liquido_base\":\"1.94444444\","
    "\"valor_tributos_nao_recuperaveis\":\"13.69\",\"valor_tributos_recuperaveis\":\"8.40\"," +
    CTributos +
    ",\"lotes\":[{\"sequencia\":1,\"codigo_lote\":\"L-1\",\"quantidade_lote\":\"24.000000\","
    "\"fabricado_em\":\"2026-11-01\",\"valido_ate\":\"2027-11-30\"},{\"sequencia\":2,\"codigo_lote\":\"L-2\","
    "\"quantidade_lote\":\"12.000000\",\"fabricado_em\":null,\"valido_ate\":null}],"
    "\"vinculos\":[{\"sequencia_item_entrada\":1,\"quantidade_base\":\"36.000000\",\"valor_custo\":\"75.00\"}"
    "]}],"
    "\"parcelas\":[{\"sequencia\":1,\"numero_parcela\":\"4521/1\",\"vencimento\":\"2027-01-10\","
    "\"valor_parcela\":\"41.10\",\"valor_liquidado\":\"0.00\"},{\"sequencia\":2,\"numero_parcela\":\"4521/"
    "2\","
    "\"vencimento\":\"2027-02-10\",\"valor_parcela\":\"41.10\",\"valor_liquidado\":\"41.10\"}]},"
    "{\"id_compra_documento\":6000000002,\"uuid_compra_documento\":\"d2\",\"tipo_documento\":\"INTERNO\","
    "\"origem_documento\":\"MANUAL\",\"modelo_documento\":\"\",\"serie_documento\":\"\","
    "\"numero_documento\":\"R-7\",\"chave_acesso\":null,\"emitido_em_utc\":\"2026-12-11T12:00:00Z\","
    "\"situacao\":\"P\",\"valor_produtos\":\"0.00\",\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\","
    "\"valor_desconto\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"valor_total\":\"0.00\","
    "\"sem_pagamento\":true,\"observacao\":\"Brinde\"," +
    CUsuariosDocumento +
    "\"itens\":[{\"sequencia\":1,\"id_produto\":43,\"codigo_interno\":\"SKU-43\","
    "\"descricao_produto\":\"Furadeira\",\"id_produto_apresentacao\":430,\"descricao_apresentacao\":"
    "\"Unidade\","
    "\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,\"codigo_fornecedor\":\"\","
    "\"descricao_fornecedor\":\"Furadeira brinde\",\"gtin\":\"\",\"unidade_fornecedor\":\"UN\","
    "\"quantidade_documento\":\"2.000000\",\"fator_conversao\":\"1.000000\",\"quantidade_base\":\"2.000000\","
    "\"preco_unitario\":\"0.0000\",\"valor_produto\":\"0.00\",\"valor_desconto\":\"0.00\",\"valor_frete\":"
    "\"0.00\","
    "\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"valor_total\":\"0.00\","
    "\"ncm\":\"84672100\",\"cest\":\"\",\"cfop\":\"1910\",\"origem_mercadoria\":\"2\",\"bonificacao\":true,"
    "\"observacao\":\"\",\"custo_aquisicao\":\"0.00\",\"custo_aquisicao_base\":\"0.00000000\","
    "\"preco_liquido_base\":\"0.00000000\",\"valor_tributos_nao_recuperaveis\":\"0.00\","
    "\"valor_tributos_recuperaveis\":\"0.00\",\"tributos\":null,\"lotes\":[],\"vinculos\":[]}],"
    "\"parcelas\":[]}]}";

// What saving that entry unchanged sends: the members it read, in the body's order and forms.
inline const QByteArray CCorpoDaEntradaLida =
    "{\"id_fornecedor\":31,\"recebido_em_utc\":\"2026-12-11T13:45:00.250Z\",\"observacao\":\"Doca 2\","
    "\"versao\":6,\"itens\":[{\"id_compra_pedido_item\":3000000011,\"id_local_estoque\":4,"
    "\"id_produto_apresentacao\":420,\"quantidade_apresentacao\":\"3.000000\",\"observacao\":\"\"," +
    CLotesEntrada + ",\"series\":[]},{\"id_compra_pedido_item\":null,\"id_local_estoque\":5," +
    "\"id_produto_apresentacao\":430,\"quantidade_apresentacao\":\"2.000000\","
    "\"observacao\":\"Caixa amassada\",\"lotes\":[]," +
    CSeriesEntrada +
    "}],\"documentos\":[{\"tipo_documento\":\"NFE\",\"origem_documento\":\"XML\",\"modelo_documento\":\"55\","
    "\"serie_documento\":\"1\",\"numero_documento\":\"4521\",\"chave_acesso\":\"" +
    CChave +
    "\",\"emitido_em_utc\":\"2026-12-10T18:00:00.000Z\",\"valor_frete\":\"5.00\",\"valor_seguro\":\"0.00\","
    "\"valor_desconto\":\"2.00\",\"valor_outras_despesas\":\"0.00\",\"sem_pagamento\":false,"
    "\"observacao\":\"\",\"itens\":[{\"id_produto_apresentacao\":420,\"codigo_fornecedor\":\"F-PAR\","
    "\"descricao_fornecedor\":\"PARAFUSO 6MM CX\",\"gtin\":\"7891234567895\",\"unidade_fornecedor\":\"CX\","
    "\"quantidade_documento\":\"3.000000\",\"preco_unitario\":\"24.0000\",\"valor_desconto\":\"2.00\","
    "\"valor_frete\":\"5.00\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"cfop\":\"1102\","
    "\"ncm\":\"73181500\",\"cest\":\"1000100\",\"origem_mercadoria\":\"0\",\"bonificacao\":false,"
    "\"observacao\":\"\"," +
    CTributos +
    ",\"lotes\":[{\"codigo_lote\":\"L-1\",\"quantidade_lote\":\"24.000000\",\"fabricado_em\":\"2026-11-01\","
    "\"valido_ate\":\"2027-11-30\"},{\"codigo_lote\":\"L-2\",\"quantidade_lote\":\"12.000000\","
    "\"fabricado_em\":null,\"valido_ate\":null}],"
    "\"vinculos\":[{\"sequencia_item_entrada\":1,\"quantidade_base\":\"36.000000\"}]}],"
    "\"parcelas\":[{\"numero_parcela\":\"4521/1\",\"vencimento\":\"2027-01-10\",\"valor_parcela\":\"41.10\"},"
    "{\"numero_parcela\":\"4521/2\",\"vencimento\":\"2027-02-10\",\"valor_parcela\":\"41.10\"}]},"
    "{\"tipo_documento\":\"INTERNO\",\"origem_documento\":\"MANUAL\",\"modelo_documento\":\"\","
    "\"serie_documento\":\"\",\"numero_documento\":\"R-7\",\"chave_acesso\":null,"
    "\"emitido_em_utc\":\"2026-12-11T12:00:00.000Z\",\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\","
    "\"valor_desconto\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"sem_pagamento\":true,"
    "\"observacao\":\"Brinde\",\"itens\":[{\"id_produto_apresentacao\":430,\"codigo_fornecedor\":\"\","
    "\"descricao_fornecedor\":\"Furadeira brinde\",\"gtin\":\"\",\"unidade_fornecedor\":\"UN\","
    "\"quantidade_documento\":\"2.000000\",\"preco_unitario\":\"0.0000\",\"valor_desconto\":\"0.00\","
    "\"valor_frete\":\"0.00\",\"valor_seguro\":\"0.00\",\"valor_outras_despesas\":\"0.00\",\"cfop\":\"1910\","
    "\"ncm\":\"84672100\",\"cest\":\"\",\"origem_mercadoria\":\"2\",\"bonificacao\":true,\"observacao\":\"\","
    "\"tributos\":[],\"lotes\":[]}],\"parcelas\":[]}]}";

// One row that sums up the same entry: id 5000000001, two received lines, version 6, and 82.20,
// which is the NF-e's 82.20 plus the gift's 0.00. Two forms differ from the full entry:
// numero_documento is a JSON number here and a string there, and the reception time has no
// milliseconds. The page flag is true although a single row comes back, so the existence of a next
// page cannot be worked out from the row count.
inline const QByteArray CListaJSON =
    "{\"dados\":[{\"id_compra_entrada\":5000000001,\"numero_entrada\":88,\"id_fornecedor\":31,"
    "\"nome_fornecedor\":\"Atacado Sul\",\"situacao\":\"P\",\"recebido_em_utc\":\"2026-12-11T13:45:00Z\","
    "\"numero_documento\":4521,\"valor_total\":\"82.20\",\"quantidade_itens\":2,\"versao\":6}],"
    "\"tem_proxima_pagina\":true}";

inline const QByteArray CDivergenciasJSON =
    "{\"divergencias\":[{\"tipo_divergencia\":\"F\",\"id_produto\":42,\"codigo_interno\":\"SKU-42\","
    "\"descricao_produto\":\"Parafuso\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,"
    "\"sequencia_documento\":1,\"sequencia_entrada\":1,\"quantidade_base\":\"12.000000\","
    "\"valor_divergente\":\"24.00\"},{\"tipo_divergencia\":\"S\",\"id_produto\":43,\"codigo_interno\":\"SKU-"
    "43\","
    "\"descricao_produto\":\"Furadeira\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,"
    "\"sequencia_documento\":0,\"sequencia_entrada\":2,\"quantidade_base\":\"2.000000\","
    "\"valor_divergente\":\"0.00\"}]}";

inline const QByteArray CPendentesJSON =
    "{\"dados\":[{\"id_compra_pedido_item\":3000000011,\"id_compra_pedido\":3000000001,\"numero_pedido\":17,"
    "\"pedido_em_utc\":\"2026-12-01T10:00:00Z\",\"sequencia\":1,\"id_produto\":42,\"codigo_interno\":\"SKU-"
    "42\","
    "\"descricao_produto\":\"Parafuso\",\"id_produto_apresentacao\":420,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"controla_estoque\":true,"
    "\"controla_lote\":true,\"controla_validade\":false,\"controla_numero_serie\":false,"
    "\"fator_conversao\":\"12.000000\",\"preco_unitario\":\"24.0000\",\"quantidade_pedida_base\":\"120."
    "000000\","
    "\"quantidade_recebida_base\":\"36.000000\",\"quantidade_saldo_base\":\"84.000000\","
    "\"quantidade_saldo_apresentacao\":\"7.000000\"}]}";

// Locations 4 and 5 are the ones the entry's two lines use. The first row is well typed; the
// second gives codigo as a number and principal as the string "true". Read through Qt's
// QJsonValue, toString() on that number yields an empty string and toBool() on that text yields
// false, with no error raised. Correcting the types would leave no mistyped row in this sample.
inline const QByteArray CLocaisJSON =
    "{\"dados\":[{\"id_local_estoque\":4,\"codigo\":\"DEP\",\"descricao_local_estoque\":\"Dep\\u00f3sito\","
    "\"principal\":true},{\"id_local_estoque\":5,\"codigo\":5,\"descricao_local_estoque\":\"Loja\","
    "\"principal\":\"true\"}]}";

// Product 15 appears in none of the samples above, so it can stand for a line added to the entry.
// It comes as a bare object, without the dados wrapper of the lists. It is traced by serial number
// and has two presentations, so the choice between them matters: one Unidade is 1 base unit, while
// one Caixa is 1 x 12 = 12 base units, which calls for twelve serials if each unit has its own.
inline const QByteArray CProdutoJSON =
    "{\"id_produto\":15,\"codigo_interno\":\"SKU-15\",\"descricao_produto\":\"Arruela\","
    "\"controla_estoque\":true,\"controla_lote\":false,\"controla_validade\":false,"
    "\"controla_numero_serie\":true,\"apresentacoes\":[{\"id_produto_apresentacao\":150,"
    "\"descricao_apresentacao\":\"Unidade\",\"sigla_unidade_medida\":\"UN\",\"casas_decimais_quantidade\":0,"
    "\"fator_conversao\":\"1.000000\"},{\"id_produto_apresentacao\":151,\"descricao_apresentacao\":\"Caixa\","
    "\"sigla_unidade_medida\":\"CX\",\"casas_decimais_quantidade\":0,\"fator_conversao\":\"12.000000\"}]}";
