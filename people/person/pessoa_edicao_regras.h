#pragma once

#include "people/person/pessoa_tipos.h"
#include "people/places/cep_consulta.h"

#include <QList>
#include <QString>

// The rules of the person editor and its address and contact dialogs that need no screen: the conflict
// between a postal-code answer and a half-filled address, the edit state after a dialog and the principal row
// of a list. The dialogs and the editor call them; tests drive them as tables.

// A postal-code answer conflicts with what the address holds when its street or district differs from a
// non-empty one in the address (both trimmed, compared ignoring case), or when both cities are known (id
// above 0) and differ.
bool HaConflitoCEP(const QString &ALogradouro, const QString &ABairro, int AIdCidadeSelecionada,
                   const TCEPConsulta &AResposta);
// The question asked on a conflict; Yes replaces what differs.
QString PerguntaConflitoCEP(const TCEPConsulta &AResposta);
// The information shown when the register has no active city for the postal code.
QString MensagemCidadeInativaCEP(const TCEPConsulta &AResposta);
// "City - UF", the UF only when known; "(não informado)" for an unknown city.
QString CidadeDoCEP(const TCEPConsulta &AResposta);

// The state of a row confirmed in its dialog: a new row is "novo"; a stored one becomes "alterado" (also when
// nothing changed) unless it still is new.
TPessoaEstadoEdicaoRegistro EstadoAposEdicaoPessoa(TPessoaEstadoEdicaoRegistro AAtual, bool ANovo);

// After the row at AIndice was added or confirmed as principal, every other row still in the list (not
// "excluido") loses the flag, and a stored row unchanged until then becomes "alterado". A row that is not
// principal changes nothing.
template<class TLinha>
void AplicarRegraPrincipal(QList<TLinha> &ALinhas, int AIndice)
{
    if (AIndice < 0 || AIndice >= ALinhas.size() || !ALinhas.at(AIndice).Principal)
        return;
    for (int i = 0; i < ALinhas.size(); ++i) {
        TLinha &linha = ALinhas[i];
        if (i == AIndice || linha.Estado == erExcluido || !linha.Principal)
            continue;
        linha.Principal = false;
        if (linha.Estado == erSemAlteracao)
            linha.Estado = erAlterado;
    }
}
