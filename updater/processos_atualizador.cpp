/*
 * Wraps the shared process layer for the updater: the two start functions build a request inside a
 * lambda and let PreencherInicioProcesso fill the caller's record, while the functions that open
 * and identify a process turn EOSError into EAtualizacaoWindowsProcessoErro with the system's
 * message.
 */
#include "updater/processos_atualizador.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

void IniciarProcessoElevado(const QString &AExecutavel, const QString &AArgumentos, const QString &ADiretorio,
                            TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    PreencherInicioProcesso(AResultado, [&] {
        return TProcesso::IniciarElevado(MontarPedidoProcesso(AExecutavel, AArgumentos, ADiretorio));
    });
}

void IniciarProcessoComoUsuarioDesktop(const QString &AExecutavel, const QString &AArgumentos,
                                       const QString &ADiretorio,
                                       TAtualizacaoWindowsProcessoInicioResultado &AResultado)
{
    // The desktop user is looked up inside the lambda, so a failure there reaches
    // PreencherInicioProcesso just as a failed start does.
    PreencherInicioProcesso(AResultado, [&] {
        TPedidoProcesso pedido = MontarPedidoProcesso(AExecutavel, AArgumentos, ADiretorio);
        pedido.Usuario = UsuarioAreaDeTrabalho();
        return TProcesso::Iniciar(pedido);
    });
}

std::unique_ptr<TProcesso> AbrirProcessoAplicativo(quint32 APid)
{
    // This throw sits outside the try, so its message arrives without the system error text.
    if (APid == 0)
        throw EAtualizacaoWindowsProcessoErro(u"O processo que deve ser aguardado é inválido."_s);
    try {
        return TProcesso::Abrir(static_cast<pid_t>(APid));
    } catch (const EOSError &e) {
        throw EAtualizacaoWindowsProcessoErro(u"Não foi possível acompanhar o aplicativo em execução: "_s +
                                              MensagemErroSistema(e.ErrorCode()));
    }
}

QString ObterCaminhoImagemProcesso(const TProcesso &AProcesso)
{
    try {
        // The path must be read before the zero-timeout wait: if the process ends in between, the
        // wait sees it, and the ESRCH thrown here lands in the catch below instead of returning a
        // stranger's path.
        const QString caminho = QDir::cleanPath(CaminhoImagemProcesso(AProcesso.Id()));
        // The id may have been given to another program once the opened one ended; the pidfd tells.
        if (AProcesso.Aguardar(0))
            throw EOSError(QString(), ESRCH);
        return caminho;
    } catch (const EOSError &e) {
        throw EAtualizacaoWindowsProcessoErro(u"Não foi possível identificar o aplicativo em execução: "_s +
                                              MensagemErroSistema(e.ErrorCode()));
    }
}

void FecharJanelasVisiveis(quint32 APid)
{
    // Zero is ignored silently here, whereas AbrirProcessoAplicativo raises for it.
    if (APid != 0)
        PedirEncerramentoProcesso(static_cast<pid_t>(APid));
}
