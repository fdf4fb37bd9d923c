/*
 * Carries error text from the point of failure to whoever shows it. System failures start as an
 * error number, which is looked up in a table of Portuguese sentences, joined to the caller's
 * context and thrown with the number still attached. At the other end, a captured exception of any
 * type is turned back into one text. The exception base keeps that text both as a QString and as
 * UTF-8, so it serves Qt code and standard handlers alike.
 */
#include "framework/base/excecoes.h"

#include <cerrno>

// The UTF-8 copy is made here because what() returns a pointer that must outlive the call and may
// not throw; a conversion made there would leave the pointer dangling.
Exception::Exception(const QString &AMensagem)
    : FMessage(AMensagem)
    , FMessageUtf8(AMensagem.toUtf8())
{}

const char *Exception::what() const noexcept
{
    return FMessageUtf8.constData();
}

EOSError::EOSError(const QString &AMensagem, int ACodigoErro)
    : Exception(AMensagem)
    , FErrorCode(ACodigoErro)
{}

// MensagemDaExcecao has no special case for this type and would return this text, so code that
// must stay silent has to catch EAbort itself.
EAbort::EAbort()
    : Exception(QStringLiteral("Operation aborted"))
{}

QString MensagemErroSistema(int ACodigoErro)
{
    // The C library words its errors in the language of the installed locale, which on most machines is
    // English whatever the person reads; these are the program's own words for the errors it can meet.
    struct TTextoErro
    {
        int Codigo;
        const char16_t *Texto;
    };
    // On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP, so one row serves both
    // names. The scan stops at the first match, so a second row for the same number would never be
    // reached.
    static constexpr TTextoErro Textos[] = {
        {0, u"A operação foi concluída."},
        {EPERM, u"Operação não permitida."},
        {ENOENT, u"Arquivo ou pasta não encontrado."},
        {ESRCH, u"O processo não existe."},
        {EINTR, u"A chamada ao sistema foi interrompida."},
        {EIO, u"Erro de entrada e saída no dispositivo."},
        {ENXIO, u"O dispositivo ou endereço não existe."},
        {E2BIG, u"A lista de argumentos é longa demais."},
        {ENOEXEC, u"O arquivo não é um executável válido."},
        {EBADF, u"Descritor de arquivo inválido."},
        {ECHILD, u"Não há processos filhos."},
        {EAGAIN, u"O recurso está temporariamente indisponível."},
        {ENOMEM, u"Memória insuficiente."},
        {EACCES, u"Permissão negada."},
        {EFAULT, u"Endereço inválido."},
        {EBUSY, u"O dispositivo ou recurso está ocupado."},
        {EEXIST, u"O arquivo já existe."},
        {EXDEV, u"O arquivo não pode ser movido para outro sistema de arquivos."},
        {ENODEV, u"O dispositivo não existe."},
        {ENOTDIR, u"Um item do caminho não é uma pasta."},
        {EISDIR, u"O caminho é uma pasta."},
        {EINVAL, u"Argumento inválido."},
        {ENFILE, u"Há arquivos abertos demais no sistema."},
        {EMFILE, u"Há arquivos abertos demais neste programa."},
        {ETXTBSY, u"O arquivo executável está em uso."},
        {EFBIG, u"O arquivo é grande demais."},
        {ENOSPC, u"Não há espaço livre no dispositivo."},
        {ESPIPE, u"Posicionamento inválido no arquivo."},
        {EROFS, u"O sistema de arquivos é somente leitura."},
        {EMLINK, u"Há vínculos demais para o arquivo."},
        {EPIPE, u"O canal de comunicação foi fechado."},
        {ERANGE, u"O resultado está fora do intervalo permitido."},
        {EDEADLK, u"A operação causaria um impasse entre bloqueios."},
        {ENAMETOOLONG, u"O nome do arquivo é longo demais."},
        {ENOLCK, u"Não há bloqueios de arquivo disponíveis."},
        {ENOSYS, u"Função não implementada."},
        {ENOTEMPTY, u"A pasta não está vazia."},
        {ELOOP, u"Há links simbólicos demais no caminho."},
        {EOVERFLOW, u"O valor é grande demais para o tipo de dado."},
        {ENOTSUP, u"Operação não suportada."},
        {ECONNREFUSED, u"A conexão foi recusada."},
        {ECONNRESET, u"A conexão foi reiniciada pelo outro lado."},
        {ETIMEDOUT, u"O tempo limite da operação esgotou."},
        {EDQUOT, u"A cota de disco foi excedida."},
        {ESTALE, u"O arquivo remoto não está mais disponível."},
        {ECANCELED, u"A operação foi cancelada."},
        {EOWNERDEAD, u"O dono do bloqueio terminou sem liberá-lo."},
    };
    for (const TTextoErro &texto : Textos) {
        if (texto.Codigo == ACodigoErro)
            return QString::fromUtf16(texto.Texto);
    }
    return QStringLiteral("Erro do sistema número %1.").arg(ACodigoErro);
}

// errno is not read here: the number is the one the caller passes, so it must be captured before
// another call can overwrite it.
void LevantarErroSistema(const QString &AContexto, int ACodigoErro)
{
    const QString causa = MensagemErroSistema(ACodigoErro);
    // The context needs its own punctuation, as only a space is added: "Falha ao abrir." with
    // EACCES gives "Falha ao abrir. Permissão negada."
    throw EOSError(AContexto.isEmpty() ? causa : AContexto + QStringLiteral(" ") + causa, ACodigoErro);
}

QString MensagemDaExcecao(const std::exception_ptr &AExcecao)
{
    // Rethrowing a null pointer is undefined behaviour, so no exception gives an empty text.
    if (!AExcecao)
        return QString();
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and caught by type.
        // Exception must come before std::exception, its base, or that handler would take it
        // first.
        std::rethrow_exception(AExcecao);
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Ocorreu um erro inesperado.");
    }
}
