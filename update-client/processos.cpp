/*
 * Turns a program path, an argument text and a folder into a process request and starts it,
 * attached or detached. Both starts share MontarPedidoProcesso and leave their outcome in the
 * caller's record.
 */
#include "update-client/processos.h"

using namespace Qt::Literals::StringLiterals;

QString MontarLinhaComando(const QString &AExecutavel, const QString &AArgumentos)
{
    // A quote inside the path would close the quoted part early: with /opt/a"b it would end after
    // /opt/a.
    if (AExecutavel.contains(u'"') || AArgumentos.contains(QChar(0)))
        throw EAtualizacaoWindowsProcessoErro(u"Os dados para iniciar o processo são inválidos."_s);
    QString linha = u'"' + AExecutavel + u'"';
    if (!AArgumentos.isEmpty())
        linha += u' ' + AArgumentos;
    return linha;
}

TPedidoProcesso MontarPedidoProcesso(const QString &AExecutavel, const QString &AArgumentos,
                                     const QString &ADiretorio)
{
    // The returned line is dropped; the call is made for its checks, which raise before a request
    // is built.
    MontarLinhaComando(AExecutavel, AArgumentos);
    TPedidoProcesso pedido;
    pedido.Executavel = AExecutavel;
    pedido.Argumentos = DividirLinhaComando(AArgumentos);
    pedido.Diretorio = ADiretorio;
    return pedido;
}

void IniciarProcesso(const QString &AExecutavel, const QString &AArgumentos, const QString &ADiretorio,
                     TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    // The request is built inside the lambda, so a refused path or argument also ends up in Erro
    // instead of being raised.
    PreencherInicioProcesso(AResultado, [&] {
        return TProcesso::Iniciar(MontarPedidoProcesso(AExecutavel, AArgumentos, ADiretorio));
    });
}

void IniciarProcessoDesanexado(const QString &AExecutavel, const QString &AArgumentos,
                               const QString &ADiretorio,
                               TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    PreencherInicioProcesso(AResultado, [&] {
        return ::IniciarProcessoDesanexado(MontarPedidoProcesso(AExecutavel, AArgumentos, ADiretorio));
    });
}
