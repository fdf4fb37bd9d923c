#pragma once

#include "people/person/pessoa_papel_acesso_remoto.h"

// Employees ("/colaboradores"), with their operational functions. The functions set by DefinirFuncoes go
// with the next write only; FuncoesAtuais reflects the last answer that carried an employee.
class TColaboradorAcessoRemoto final : public TPessoaPapelAcessoRemoto
{
public:
    TColaboradorAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto);

    // Every id must be at least 1, else "As funções operacionais devem possuir códigos válidos." and the
    // pending ids stay as they were.
    void DefinirFuncoes(const QList<int> &AIdsFuncoes);

    const QList<TColaboradorFuncaoOperacional> &FuncoesAtuais() const { return FFuncoesAtuais; }

protected:
    TComplementoPessoa Complemento() override;
    void DescartarPendentes() override;

private:
    bool FFuncoesInformadas = false;
    QList<int> FIdsFuncoes;
    QList<TColaboradorFuncaoOperacional> FFuncoesAtuais;
};
