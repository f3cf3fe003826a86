; Computes a checksum through a loop of near calls, long enough for
; thousands of timer ticks to arrive while it runs, and prints it in hex.
; With any command tail the loop runs with interrupts off; the sum must be
; the same either way.
        org 100h
        cmp byte [80h], 0
        je .start
        cli
.start: mov word [rounds], 100
.round: mov cx, 0FFFFh
.step:  call mix
        loop .step
        dec word [rounds]
        jnz .round
        sti
        mov ax, [sum+2]
        call hexword
        mov ax, [sum]
        call hexword
        mov dx, crlf
        mov ah, 9
        int 21h
        mov ax, 4C00h
        int 21h

; Folds CX into the 32-bit sum, through a nested call and the stack.
mix:    push cx
        mov ax, [sum]
        mov dx, [sum+2]
        call rotate
        add ax, cx
        adc dx, 0
        xor dx, ax
        mov [sum], ax
        mov [sum+2], dx
        pop cx
        ret

rotate: shl ax, 1
        rcl dx, 1
        adc ax, 0
        ret

; Prints AX as four hex digits.
hexword: mov cx, 4
.digit: rol ax, 4
        push ax
        and al, 0Fh
        add al, '0'
        cmp al, '9'
        jbe .put
        add al, 'A' - '0' - 10
.put:   mov dl, al
        mov ah, 2
        int 21h
        pop ax
        loop .digit
        ret

crlf:   db 13, 10, '$'
sum:    dw 1234h, 5678h
rounds: dw 0
