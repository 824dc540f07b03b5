// The registration form's limits and checks, beside the form.
import type { RegisterForm } from "@/lib/api/account";

export type RegisterField = keyof RegisterForm;
export const REGISTER_FIELDS: readonly RegisterField[] = ["name", "institution", "phone", "email", "password"];

// Lengths after trimming, except the password, which counts as typed.
export const LIMITS: Record<RegisterField, { min: number; max: number }> = {
  name: { min: 2, max: 100 },
  institution: { min: 2, max: 200 },
  phone: { min: 7, max: 32 },
  email: { min: 3, max: 255 },
  password: { min: 8, max: 128 },
};

const EMAIL_FORM = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function invalidFields(form: RegisterForm): RegisterField[] {
  return REGISTER_FIELDS.filter((field) => {
    const value = field === "password" ? form.password : form[field].trim();
    const { min, max } = LIMITS[field];
    if (value.length < min || value.length > max) return true;
    return field === "email" && !EMAIL_FORM.test(value);
  });
}

// What is sent: trimmed, the e-mail in lower case, the password as typed.
export function toSend(form: RegisterForm): RegisterForm {
  return {
    name: form.name.trim(),
    institution: form.institution.trim(),
    phone: form.phone.trim(),
    email: form.email.trim().toLowerCase(),
    password: form.password,
  };
}

export const RESEND_WAIT_SECONDS = 30;
