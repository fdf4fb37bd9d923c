#pragma once

#include "framework/base/excecoes.h"
#include "framework/domain/plataforma_vinculo_tipos.h"

#include <QString>

#include <memory>

class TBloqueioArquivo;

QUELVORA_DECLARAR_EXCECAO(EDestinoLocal, Exception);

// The remembered destination of one central origin: the environment the user last logged in to through that
// central service, kept as JSON protected for the current user (bound to the origin, so a file copied under
// another origin's name does not recover). Reads and writes both hold "<file>.lock", waiting a short bounded
// time while another holder has it. A file that cannot be read is reported and kept as it is: it is never
// replaced.
class TDestinoLocal final
{
public:
    // The folder is ADiretorio, else the local application-data folder + "Quelvora/Desktop/Destinos".
    // NormalizarOrigem's exception propagates; a missing or relative folder raises EDestinoLocal. Touches
    // nothing on disk.
    TDestinoLocal(const QString &AURLCentral, const QString &ADiretorio);
    ~TDestinoLocal();

    const QString &Origem() const { return FOrigem; }
    const QString &Arquivo() const { return FArquivo; }

    // ADestino is cleared first; false when nothing is remembered; true with UUIDAmbiente and URLLogin filled
    // (NomeCliente is not kept). A file that does not read correctly raises EDestinoLocal.
    bool TentarCarregar(TPlataformaVinculoDescobertaDestino &ADestino) const;
    // Remembers ADestino (its NomeCliente is not kept). A UUID that is not in UUID text form, or is the nil
    // UUID, raises EDestinoLocal; a URLLogin that is not a plain HTTPS origin raises ValidarDestinoHTTPS's
    // EArgumentException; both before anything on disk is touched.
    void Salvar(const TPlataformaVinculoDescobertaDestino &ADestino);

private:
    QString FOrigem;
    QString FArquivo;

    std::unique_ptr<TBloqueioArquivo> Bloquear() const;
    QString Entropia() const;
    TPlataformaVinculoDescobertaDestino Ler() const;
    static void ValidarDestinoLembrado(const TPlataformaVinculoDescobertaDestino &ADestino);
};
