#pragma once

class TRotasSimulador;

// The small company registers made of a description, an active flag and, for address and contact types, a
// default record: "/tipos-endereco", "/tipos-contato", "/motivos-bonificacao-venda",
// "/motivos-encerramento-pedido-venda", "/funcoes-operacionais", "/marcas-produto", "/motivos-estorno-venda"
// and "/motivos-estorno-financeiro", each with list, read, create, change and delete. Also fills in their
// demo records for every company of the state.
void RegistrarRotasCadastrosSimples(TRotasSimulador &ARotas);
