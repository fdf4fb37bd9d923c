#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The one exception hierarchy of both programs. Every message is a complete sentence meant for the user
// (or, for argument errors, the parameter's name), so screens can show Message() as it stands.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &AMensagem);

    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override;

private:
    QString FMessage;
    QByteArray FMessageUtf8;
};

#define QUELVORA_DECLARAR_EXCECAO(Nome, Base)                                                                \
    class Nome : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

QUELVORA_DECLARAR_EXCECAO(EArgumentException, Exception);
QUELVORA_DECLARAR_EXCECAO(EArgumentNilException, EArgumentException);
QUELVORA_DECLARAR_EXCECAO(EArgumentOutOfRangeException, EArgumentException);
QUELVORA_DECLARAR_EXCECAO(EInvalidOpException, Exception);
// Kept apart from EInvalidOpException on purpose: callers catch one without the other.
QUELVORA_DECLARAR_EXCECAO(EInvalidOperation, Exception);
QUELVORA_DECLARAR_EXCECAO(EConvertError, Exception);
QUELVORA_DECLARAR_EXCECAO(EJSONParseException, Exception);
QUELVORA_DECLARAR_EXCECAO(EInOutError, Exception);

// A failed call of the operating system, with the system's error number (errno on Linux).
class EOSError : public Exception
{
public:
    EOSError(const QString &AMensagem, int ACodigoErro);

    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode = 0;
};

// The silent abort: the application object swallows it without showing anything.
class EAbort : public Exception
{
public:
    EAbort();
    using Exception::Exception;
};

// The system's error number as one Portuguese sentence ("Permissão negada."), whatever the machine's locale;
// a number without words of its own reads "Erro do sistema número <n>.".
QString MensagemErroSistema(int ACodigoErro);

// Raises EOSError for the current errno, with AContexto (a Portuguese sentence fragment) before the cause.
[[noreturn]] void LevantarErroSistema(const QString &AContexto, int ACodigoErro);

// The message shown for an exception: Exception's own message, a standard exception's what(), and for
// anything else a fixed sentence. Also used where an outcome is carried across threads as text.
QString MensagemDaExcecao(const std::exception_ptr &AExcecao);
