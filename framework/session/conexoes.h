#pragma once

#include "framework/base/excecoes.h"
#include "framework/session/conexoes_tipos.h"

#include <QList>
#include <QString>

#include <memory>

class TBloqueioArquivo;

QUELVORA_DECLARAR_EXCECAO(EConexoes, Exception);

// The connections folder, shared by "conexoes.json" and "plataforma.json": ADiretorio when given, else the
// machine registry's "DiretorioConexoes", else "Configuracao" beside the program. Always an absolute, clean
// path.
QString ObterDiretorioConexoes(const QString &ADiretorio);

// Refuses (EConexoes) a path when it or any folder above it is a symbolic link, the Linux counterpart of a
// junction.
void VerificarPastaNaoRedirecionada(const QString &ACaminho);

// Whether the connections folder APasta may be believed by this user: a folder of root or of this user that
// nobody else may write, in folders nobody else may rename it out of (VerificarPastaConfiavel). Anything else
// is said in the log (category "quelvora.conexoes") and answers false, as does a folder that is not there.
bool PastaConfiavel(const QString &APasta);

// Says in the log that what AMotivo describes, found in the connections folder, was ignored.
void RegistrarIgnoradoNasConexoes(const QString &AMotivo);

// AConexao with its origin, UUID and name normalised, or the first rule it breaks as an exception.
TConexaoLocal ValidarConexaoLocal(const TConexaoLocal &AConexao);

// The connections saved in this installation ("conexoes.json"). Keeps nothing but the path: every call reads
// the file afresh, and writers in any process exclude each other through "conexoes.json.lock", each waiting
// a short bounded time for the other.
class TConexoes final
{
public:
    explicit TConexoes(const QString &ADiretorio);

    const QString &Arquivo() const { return FArquivo; }

    bool Existe() const;
    // The entries of that central origin, in file order; an empty list without the file.
    QList<TConexaoLocal> Listar(const QString &AURLCentral) const;
    // Replaces in place the entry with the same central origin and environment, or appends one.
    void Salvar(const TConexaoLocal &AConexao);
    // Drops the entries with that origin and environment; the file is rewritten even when none matched.
    void Remover(const QString &AURLCentral, const QString &AUUID);
    // Makes the connections folder when it is missing (0755 whatever the umask: it is its maker's, and every
    // other user reads it), and answers it. Raises EConexoes.
    QString CriarPasta() const;

private:
    QString FArquivo;

    QList<TConexaoLocal> Ler() const;
    std::unique_ptr<TBloqueioArquivo> AbrirBloqueio();
    void Gravar(const QList<TConexaoLocal> &AConexoes);
};
