/*
 * Asks the server about each stored request in turn and turns those answered as "pronto" into
 * connection records. The listing has already given back the folder lock when the first query goes
 * out, so a slow server does not block other users of the store.
 */
#include "shell/plataforma_cadastro_retomada.h"

#include "framework/http/http.h"
#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"

QList<TConexaoLocal> ListarConexoesConcluidas(const QString &AURLCentral, const QString &ADiretorio)
{
    QList<TConexaoLocal> Conexoes;
    const QList<TPlataformaCadastroLocalSolicitacao> Pedidos =
        TPlataformaCadastroSolicitacoesLocais(AURLCentral, ADiretorio).Listar();
    for (const TPlataformaCadastroLocalSolicitacao &Pedido : Pedidos) {
        TPlataformaCadastroAssistenteOperacoes Operacoes(AURLCentral, ADiretorio, Pedido.UUIDSolicitacao);
        try {
            const TPlataformaCadastroAutomaticoResultadoConsulta Resultado = Operacoes.Consultar();
            if (Resultado.Situacao != QStringLiteral("pronto"))
                continue;
            TConexaoLocal Conexao;
            Conexao.NomeCliente = Pedido.NomeEmpresa;
            Conexao.URLCentral = AURLCentral;
            Conexao.Destino = Resultado.Destino;
            // The record takes its name from the local request, so the copy inside the destination
            // is emptied.
            Conexao.Destino.NomeCliente.clear();
            Conexoes.append(Conexao);
        } catch (const EHTTPErro &) {
            // This registration cannot be told now; the others still can.
        }
    }
    return Conexoes;
}
